#pragma once

#include <optional>
#include <QByteArray>
#include <QJsonObject>
#include <QString>

class MessageTranslator;

// The files in which the program keeps one JSON object (UTF-8): its stores in the
// application-data folder and the lists beside templates. Read whole, replaced atomically; an
// error names the file and the cause, its fixed parts translated.
namespace JsonObjectFile {

struct Read {
    std::optional<QJsonObject> object; // nothing when the file does not exist or cannot be used
    QString error; // unusable(); empty when the object was read or the file does not exist
};

// The object in the file at `path`. A file that does not exist is no error; one that cannot be
// read or holds no JSON object is unusable(`what`, ...).
Read read(const QString &path, const QString &what, const MessageTranslator &translator);

// The object in `content`; nothing when it holds none, with `*cause` set to why: the JSON
// reader's reason and where ("... at character 12."), or "it holds no JSON object.".
std::optional<QJsonObject> parse(const QByteArray &content, const MessageTranslator &translator,
                                 QString *cause);

// "`what` "PATH" cannot be used: `cause`", `what` the file's kind as the user knows it, translated
// ("The samples file").
QString unusable(const QString &what, const QString &path, const QString &cause,
                 const MessageTranslator &translator);

// Replaces the file with `object`, making its folder when missing. Returns an empty text on
// success, otherwise an error naming the file and the cause; the old file then stays whole.
QString write(const QString &path, const QJsonObject &object);

} // namespace JsonObjectFile
