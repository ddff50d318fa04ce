#pragma once

#include "OutputTarget.h"

#include <QString>

struct AppSettings;

// One export, as the window's settings or a command line describe it.
struct ExportRequest {
    // The writer's key, compared exactly: "txt", "csv", "mdb", "xlsx".
    QString format;
    OutputTarget target;
    // Created with its missing parents before the grid is looked at (empty: nothing is made).
    // A failure is not reported there; the writer then fails to create its file.
    QString folderToCreate;
    // Whether to ask, once the export is complete, to open `folderToOpen`.
    bool askToOpenFolder = false;
    QString folderToOpen;

    // The export of the window: the folder `Path`, the name `ReportFileName` and the format
    // `Extension`; the completion question when `ConfCompleted` is on, opening `Path` as stored.
    // The format "pgsql" exports into the PostgreSQL database of the Pg... settings instead.
    static ExportRequest fromSettings(const AppSettings &settings);
    // The export of a command line: the file `filePath`, in `format` or, when that is empty, in
    // the format named by the file's extension (lower-cased). A missing folder is made; nothing
    // is asked at the end.
    static ExportRequest forFile(const QString &filePath, const QString &format = {});
    // An export into the orders database on a PostgreSQL server named by `uri` (no password in
    // it): no folder is made and nothing is asked at the end.
    static ExportRequest forConnection(const QString &uri);
};
