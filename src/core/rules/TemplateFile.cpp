/*
 * Turns a template file's bytes into lines plus the format they were stored in, and writes edited
 * lines back in such a format. Reading takes both from the same bytes; writing first has the
 * format prove that the lines survive a round trip, then hands the encoded bytes to AtomicFile.
 */
#include "TemplateFile.h"

#include "common/AtomicFile.h"
#include "common/MessageTranslator.h"
#include "common/TextCodec.h"

#include <QDir>
#include <QFile>

TemplateFile::TemplateFile(QStringList lines, TemplateFormat format, QString error)
    : m_lines(std::move(lines)), m_format(format), m_error(std::move(error))
{
}

TemplateFile TemplateFile::read(const QString &path)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // Checked once after both steps, so it covers a failed open as well as a failed read; bytes
    // read before a failure are dropped.
    if (file.error() != QFileDevice::NoError) {
        // The two-argument arg() fills both places in one pass, so a "%2" within the path stays as
        // it is.
        return TemplateFile({}, TemplateFormat::forNewFile(),
                            QStringLiteral("Cannot read the template file \"%1\": %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    return decode(bytes);
}

TemplateFile TemplateFile::decode(QByteArrayView bytes)
{
    return TemplateFile(decodeLines(bytes), TemplateFormat::of(bytes), {});
}

QStringList TemplateFile::decodeLines(QByteArrayView bytes)
{
    return TextCodec::splitLines(TextCodec::decodeWithByteOrderMark(bytes));
}

QString TemplateFile::write(const QString &path, const QStringList &lines,
                            const TemplateFormat &format, const MessageTranslator &translator)
{
    if (const qsizetype line = format.firstUnstorableLine(lines); line >= 0) {
        return translator.translate(QStringLiteral("The template file")) + QStringLiteral(" \"") +
               QDir::toNativeSeparators(path) + QStringLiteral("\" ") +
               translator.translate(QStringLiteral("is stored in")) + u' ' + format.encodingName() +
               translator.translate(QStringLiteral(", which cannot hold line")) + u' ' +
               QString::number(line + 1) +
               translator.translate(
                   QStringLiteral(" so that it reads back as written. Nothing was saved."));
    }
    return AtomicFile::save(path, format.encode(lines));
}
