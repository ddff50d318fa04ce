/*
 * Writes a file through QSaveFile, so the target changes only at commit(). Both forms of save()
 * end in the same steps, and failure() gives their errors one wording.
 */
#include "AtomicFile.h"

#include "OutputFileCheck.h"

#include <QDir>
#include <QSaveFile>

namespace AtomicFile {

namespace {
QString failure(const QString &path, const QString &cause)
{
    return QStringLiteral("Cannot write the file \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), cause);
}
} // namespace

QString save(const QString &path, const std::function<bool(QIODevice &, QString *)> &writeContent)
{
    // Renaming over a device, a FIFO or a socket would replace it with a regular file.
    if (QString cause = OutputFileCheck::notRegularFile(path); !cause.isEmpty())
        return failure(path, cause);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(path, file.errorString());
    QString cause;
    if (!writeContent(file, &cause)) {
        // Discards the temporary file and leaves the target untouched.
        file.cancelWriting();
        // The writer's own cause wins; the device's error text is used when it set none.
        return failure(path, cause.isEmpty() ? file.errorString() : cause);
    }
    if (!file.commit())
        return failure(path, file.errorString());
    return {};
}

QString save(const QString &path, QByteArrayView bytes)
{
    return save(path, [bytes](QIODevice &device, QString *) {
        // A short write counts as a failure.
        return device.write(bytes.data(), bytes.size()) == bytes.size();
    });
}

} // namespace AtomicFile
