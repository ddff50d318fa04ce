/*
 * Loads and saves a file that holds one JSON object. Reading goes from the disk through parse(),
 * and a failure at either stage is worded by unusable(), so a caller gets an object, an error, or
 * neither when the file is absent. Writing prepares the folder, then leaves the replacement to
 * AtomicFile.
 */
#include "JsonObjectFile.h"

#include "AppInfo.h"
#include "AtomicFile.h"
#include "MessageTranslator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace JsonObjectFile {

Read read(const QString &path, const QString &what, const MessageTranslator &translator)
{
    QFile file(path);
    // Tested before opening, so that a missing file, or a link whose target is missing, is told
    // apart from one that fails to open.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {{}, unusable(what, path, file.errorString(), translator)};
    const QByteArray content = file.readAll();
    // readAll() returns whatever it got before a failure; unchecked, a read error would be
    // reported as broken JSON.
    if (file.error() != QFileDevice::NoError)
        return {{}, unusable(what, path, file.errorString(), translator)};
    QString cause;
    std::optional<QJsonObject> object = parse(content, translator, &cause);
    if (!object)
        return {{}, unusable(what, path, cause, translator)};
    return {std::move(object), {}};
}

std::optional<QJsonObject> parse(const QByteArray &content, const MessageTranslator &translator,
                                 QString *cause)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(content, &parseError);
    // The offset counts from 0, so offset 11 is reported as character 12.
    if (parseError.error != QJsonParseError::NoError) {
        *cause = parseError.errorString() + u' ' +
                 translator.translate(QStringLiteral("at character")) + u' ' +
                 QString::number(parseError.offset + 1) + u'.';
        return std::nullopt;
    }
    // Valid JSON may still be an array, such as [1, 2].
    if (!document.isObject()) {
        *cause = translator.translate(QStringLiteral("it holds no JSON object."));
        return std::nullopt;
    }
    return document.object();
}

QString unusable(const QString &what, const QString &path, const QString &cause,
                 const MessageTranslator &translator)
{
    return what + QStringLiteral(" \"") + QDir::toNativeSeparators(path) + QStringLiteral("\" ") +
           translator.translate(QStringLiteral("cannot be used:")) + u' ' + cause;
}

QString write(const QString &path, const QJsonObject &object)
{
    AppInfo::ensureFolder(QFileInfo(path).absolutePath());
    return AtomicFile::save(path, QJsonDocument(object).toJson());
}

} // namespace JsonObjectFile
