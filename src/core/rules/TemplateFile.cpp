/*
 * Reads a whole file at once and turns it into either its lines or an error text.
 */
#include "TemplateFile.h"

#include "common/TextCodec.h"

#include <QDir>
#include <QFile>

TemplateFile::TemplateFile(QStringList lines, QString error)
    : m_lines(std::move(lines)), m_error(std::move(error))
{
}

TemplateFile TemplateFile::read(const QString &path)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // One check covers a failed open and a failed read, since the file object keeps the error of
    // either.
    if (file.error() != QFileDevice::NoError) {
        return TemplateFile({}, QStringLiteral("Cannot read the template file \"%1\": %2")
                                    .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    return TemplateFile(decodeLines(bytes), {});
}

QStringList TemplateFile::decodeLines(QByteArrayView bytes)
{
    return TextCodec::splitLines(TextCodec::decodeWithByteOrderMark(bytes));
}
