#pragma once

#include "ResellerData.h"

#include <QString>
#include <QStringList>

class MessageTranslator;

// Finds and reads the reseller tables. The file "resellers.json" ships with the program and is
// looked up in the data folders, in order; a file of that name in the per-user application-data
// folder, when present, replaces it whole. A file that cannot be used is reported (once, in the
// problem text, which names the file and the cause) and the shipped tables are used instead;
// when those cannot be used either, the result holds no rows and no sender is a reseller.
class ResellerDataLoader {
public:
    struct Result {
        ResellerData data;
        QString problem; // translated text for a message box; empty when all went well
    };

    static QString fileName() { return QStringLiteral("resellers.json"); }

    // `dataFolders` end with a separator; `appDataFolder` does not need to.
    ResellerDataLoader(QStringList dataFolders, QString appDataFolder,
                       const MessageTranslator &translator);
    // Looks where the running program keeps its data (AppInfo).
    static ResellerDataLoader forThisProgram(const MessageTranslator &translator);

    Result load() const;

private:
    Result read(const QString &path) const;
    Result loadShipped(QString problem) const;
    QString shippedPath() const;
    QString translated(const char *text) const;

    QStringList m_dataFolders;
    QString m_appDataFolder;
    const MessageTranslator &m_translator;
};
