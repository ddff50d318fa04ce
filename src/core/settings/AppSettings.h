#pragma once

#include <QString>

// Every setting that survives a restart. The fields are named like the stored values; the
// program has exactly one instance, owned by the main window, which the other parts read and
// change directly. Only the main window's close writes it back.
struct AppSettings {
    // The machine-wide default interface language; read at start-up, never saved.
    QString DefaultLanguage = QStringLiteral("English");

    bool FirstStart = true;
    int WindowState = 0; // 0 normal, 1 minimised, 2 maximised
    int WindowWidth = 914;
    int WindowHeight = 654;
    int WindowLeft = 150;
    int WindowTop = 225;
    QString Language;
    QString AddFolderPath;
    int AddFolderIndex = 0;
    QString AddFilePath;
    QString AddTemplatePath;
    bool SubFolder = false;
    bool TemplateListDefault = false;
    QString Path;
    QString Extension = QStringLiteral("txt");
    QString ReportFileName = QStringLiteral("MyFilename");
    bool ConfCompleted = true;
    bool ShowColumnFrom = true;
    bool ShowColumnDate = true;
    // Mail whose only text is HTML is read as the text a reader sees (off: as its HTML source).
    bool HtmlAsText = false;
    QString FileNameList;
    // The CSV export starts with a UTF-8 byte-order mark, for Excel ("for Excel" on the EXPORT
    // page); off keeps the plain text file.
    bool CsvForExcel = false;
    // An export into an orders database stores each message once ("Store each message once" on
    // the EXPORT page); off appends rows without an order key at every export.
    bool StoreMessageOnce = true;
    // The orders database on a PostgreSQL server (format "pgsql"). Never a password: that is
    // kept in the desktop keyring.
    QString PgHost;
    int PgPort = 5432;
    QString PgDatabase;
    QString PgUser;
    QString PgSslMode = QStringLiteral("prefer");

    // The settings of a first start: the values above, the user's home folder for the folder
    // settings, and DefaultLanguage as Language.
    static AppSettings defaults();
};
