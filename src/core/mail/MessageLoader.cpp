#include "MessageLoader.h"

#include "FileBytes.h"
#include "MessageKey.h"
#include "MimeReader.h"
#include "MsgReader.h"
#include "OleCompoundFile.h"

#include <cerrno>
#include <QFile>
#include <QFileInfo>
#include <variant>

namespace MessageLoader {

namespace {

std::variant<QByteArray, QString> readAll(const QString &path)
{
    if (std::optional<QByteArray> bytes = FileBytes::read(path))
        return *std::move(bytes);
    // Not a regular file, or not readable: QFile reads it if it can, or tells why not.
    QFile file(path);
    // Unbuffered: the whole file is read at once, straight into the result.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        // Qt refuses a folder with a text of its own; give the system's. (Asked only after a
        // failure: a stat per file is a measurable share of loading small messages.)
        return QFileInfo(path).isDir() ? qt_error_string(EISDIR) : file.errorString();
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return bytes;
}

} // namespace

std::variant<QByteArray, MessageLoadError> readFile(const QString &path)
{
    std::variant<QByteArray, QString> read = readAll(path);
    if (QString *reason = std::get_if<QString>(&read))
        return MessageLoadError{path, *reason};
    return std::get<QByteArray>(std::move(read));
}

MessageLoadResult load(const QString &path)
{
    LoadWorkspace workspace;
    return load(path, workspace);
}

MessageLoadResult load(const QString &path, LoadWorkspace &workspace)
{
    std::variant<QByteArray, MessageLoadError> read = readFile(path);
    if (MessageLoadError *error = std::get_if<MessageLoadError>(&read))
        return *error;
    return fromBytes(std::get<QByteArray>(std::move(read)), path, workspace);
}

LoadedMessage fromBytes(QByteArray bytes, const QString &fileName)
{
    LoadWorkspace workspace;
    return fromBytes(std::move(bytes), fileName, workspace);
}

LoadedMessage fromBytes(QByteArray bytes, const QString &fileName, LoadWorkspace &workspace)
{
    const bool outlookFile = OleCompoundFile::hasSignature(bytes);
    LoadedMessage message =
        outlookFile ? MsgReader::read(bytes) : MimeReader::read(bytes, workspace);
    if (!outlookFile)
        message.rawLines = RawLines::decodedFrom(bytes);
    if (message.messageKey.isEmpty()) {
        message.messageKey =
            outlookFile ? MessageKey::digestOfFile(bytes) : MessageKey::digestOfMessage(bytes);
    }
    message.extension = extensionOf(fileName);
    message.bytes = std::move(bytes);
    return message;
}

QString extensionOf(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.sliced(dot).toLower();
}

} // namespace MessageLoader
