/*
 * Detects how a template's bytes are stored and produces bytes of the same form from lines. of()
 * settles the encoding first, then decodes the text to count its line ends; encode() goes the
 * other way. firstUnstorableLine() runs encode() and the decoder used for reading one after the
 * other, so a change to either side affects what it accepts.
 */
#include "TemplateFormat.h"

#include "common/TextCodec.h"

#include <algorithm>
#include <array>
#include <QStringEncoder>

namespace {

constexpr char kWindows1252[] = "windows-1252";

TemplateFormat::Encoding encodingOf(QByteArrayView bytes, bool &mark)
{
    using Encoding = TemplateFormat::Encoding;
    mark = true;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Encoding::Utf8;
    if (bytes.startsWith("\xFF\xFE"))
        return Encoding::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return Encoding::Utf16BE;
    mark = false;
    // Plain ASCII is valid UTF-8, so it comes out as Utf8 without a mark.
    return TextCodec::decodeStrictUtf8(bytes) ? Encoding::Utf8 : Encoding::Windows1252;
}

// The line end `text` uses most; `fallback` when it has no break.
TemplateFormat::LineEnd mostUsedLineEnd(QStringView text, TemplateFormat::LineEnd fallback)
{
    // The slots must stay in the order of the LineEnd enumerators, as the winning index is cast to
    // LineEnd below.
    std::array<qsizetype, 3> counts{}; // CR LF, LF, CR
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            ++counts[1];
        } else if (text[i] == u'\r') {
            const bool crLf = i + 1 < text.size() && text[i + 1] == u'\n';
            ++counts[crLf ? 0 : 2];
            // Steps over the LF of a CR LF pair, which would otherwise count a second time as a
            // lone LF.
            i += crLf ? 1 : 0;
        }
    }
    // max_element() returns the first of equal counts, so the slot order also decides ties: {2, 2,
    // 0} gives CrLf.
    const auto most = std::max_element(counts.begin(), counts.end());
    if (*most == 0)
        return fallback;
    return static_cast<TemplateFormat::LineEnd>(most - counts.begin());
}

QLatin1String breakOf(TemplateFormat::LineEnd end)
{
    switch (end) {
    case TemplateFormat::LineEnd::CrLf:
        return QLatin1String("\r\n");
    case TemplateFormat::LineEnd::Cr:
        return QLatin1String("\r");
    case TemplateFormat::LineEnd::Lf:
        break;
    }
    return QLatin1String("\n");
}

} // namespace

TemplateFormat TemplateFormat::forNewFile()
{
    TemplateFormat format;
#ifdef Q_OS_WIN
    format.lineEnd = LineEnd::CrLf;
#endif
    return format;
}

TemplateFormat TemplateFormat::of(QByteArrayView bytes)
{
    // Starting from a new file's format puts the platform's line end in place as the fallback for
    // a text without breaks.
    TemplateFormat format = forNewFile();
    format.encoding = encodingOf(bytes, format.byteOrderMark);
    const QString text = TextCodec::decodeWithByteOrderMark(bytes);
    format.lineEnd = mostUsedLineEnd(text, format.lineEnd);
    format.finalLineBreak = text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r');
    return format;
}

QByteArray TemplateFormat::encode(const QStringList &lines) const
{
    const QLatin1String lineBreak = breakOf(lineEnd);
    // join() puts breaks only between lines: {"a", ""} with LF gives "a\n", and the step below
    // makes it "a\n\n".
    QString text = lines.join(lineBreak);
    // A last line that is empty is only there when a break ends the one before it.
    if (!lines.isEmpty() && (finalLineBreak || lines.last().isEmpty()))
        text += lineBreak;
    switch (encoding) {
    case Encoding::Utf8:
        // toUtf8() writes no mark, so it is put in front here; the UTF-16 encoders write theirs
        // through WriteBom.
        return (byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    case Encoding::Utf16LE:
        return QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom).encode(text);
    case Encoding::Utf16BE:
        return QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom).encode(text);
    case Encoding::Windows1252:
        break;
    }
    // Chosen by name, as QStringConverter's Encoding enumeration has no value for windows-1252.
    return QStringEncoder(kWindows1252).encode(text);
}

QString TemplateFormat::encodingName() const
{
    switch (encoding) {
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Utf16LE:
        return QStringLiteral("UTF-16 LE");
    case Encoding::Utf16BE:
        return QStringLiteral("UTF-16 BE");
    case Encoding::Windows1252:
        break;
    }
    return QString::fromLatin1(kWindows1252);
}

qsizetype TemplateFormat::firstUnstorableLine(const QStringList &lines) const
{
    // A real round trip also catches what a check of single characters would miss: "Ã©" in
    // windows-1252 is the bytes C3 A9, which are valid UTF-8 and, alone in a file, read back as
    // "é".
    const QStringList readBack =
        TextCodec::splitLines(TextCodec::decodeWithByteOrderMark(encode(lines)));
    const qsizetype common = std::min(lines.size(), readBack.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (readBack.at(i) != lines.at(i))
            return i;
    }
    // A differing number of lines is a failure too, even when the lines both lists share are
    // equal.
    return readBack.size() == lines.size() ? -1 : common;
}
