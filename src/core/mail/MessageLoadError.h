#pragma once

#include <QString>

// Why a message file could not be read: the file and the system's reason.
struct MessageLoadError {
    QString path;
    QString reason; // the system's text, e.g. "No such file or directory"

    // "Cannot open file "PATH". REASON": the text the program shows, untranslated.
    QString text() const { return QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason); }

    bool operator==(const MessageLoadError &) const = default;
};
