#include "MessageReport.h"

#include "ReportStream.h"

#include <QTextStream>

namespace MessageReport {

namespace {

QString formatName(LoadedMessage::Format format)
{
    return format == LoadedMessage::Format::Msg ? QStringLiteral("msg") : QStringLiteral("mime");
}

bool hasDate(const LoadedMessage &message)
{
    return !LoadedMessage::isZeroDate(message.date);
}

// ISO 8601 with the local offset ("2003-12-06T16:41:26+01:00"), which a local time alone would
// not print.
QString isoDate(const QDateTime &local)
{
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

void writeField(QTextStream &out, const char *name, const QString &value)
{
    out << QStringLiteral("%1 ").arg(QLatin1String(name), -19);
    ReportStream::write(out, value);
    out << QLatin1Char('\n');
}

QString rawLinesSummary(const LoadedMessage &message)
{
    const qsizetype count = message.rawLines.size();
    if (count == 0 && !message.bytes.isEmpty())
        return QStringLiteral("none (the file is not valid UTF-8)");
    return QString::number(count);
}

void writeFieldsText(QTextStream &out, const Fields &fields)
{
    if (fields.skipped) {
        writeField(out, "Fields:",
                   QStringLiteral("none: the reseller's subject filter skips this message (no "
                                  "row)"));
        return;
    }
    writeField(out, "Fields:", QString::number(fields.values.size()));
    for (const FieldValue &value : fields.values) {
        ReportStream::write(out, value.name);
        out << QLatin1String(": \"");
        ReportStream::write(out, value.value);
        out << QLatin1String("\"\n");
    }
}

// "key":
void writeKey(QTextStream &out, const char *key, bool first = false)
{
    if (!first)
        out << QLatin1Char(',');
    out << QLatin1Char('"') << QLatin1String(key) << QLatin1String("\":");
}

void writeJsonField(QTextStream &out, const char *key, const QString &value, bool first = false)
{
    writeKey(out, key, first);
    ReportStream::writeJsonString(out, value);
}

// A JSON array of strings, handed out by `each` one at a time.
template <class Each> void writeJsonStrings(QTextStream &out, const char *key, Each each)
{
    writeKey(out, key);
    out << QLatin1Char('[');
    bool first = true;
    each([&](const QString &text) {
        if (!first)
            out << QLatin1Char(',');
        first = false;
        ReportStream::writeJsonString(out, text);
    });
    out << QLatin1Char(']');
}

// The raw lines as a JSON array of strings, each line written in the pieces it is decoded in.
void writeRawLinesJson(QTextStream &out, const RawLines &lines)
{
    writeKey(out, "raw_lines");
    out << QLatin1Char('[');
    bool lineStarts = true;
    bool first = true;
    lines.forEachPiece([&](QStringView piece, bool endsLine) {
        if (lineStarts)
            out << (first ? QLatin1String("\"") : QLatin1String(",\""));
        first = false;
        ReportStream::writeJsonEscaped(out, piece);
        if (endsLine)
            out << QLatin1Char('"');
        lineStarts = endsLine;
    });
    out << QLatin1Char(']');
}

void writeFieldsJson(QTextStream &out, const Fields &fields)
{
    writeKey(out, "fields");
    out << QLatin1Char('[');
    for (qsizetype i = 0; i < fields.values.size(); ++i) {
        out << (i == 0 ? QLatin1String("[") : QLatin1String(",["));
        ReportStream::writeJsonString(out, fields.values[i].name);
        out << QLatin1Char(',');
        ReportStream::writeJsonString(out, fields.values[i].value);
        out << QLatin1Char(']');
    }
    out << QLatin1Char(']');
}

} // namespace

void writeText(QTextStream &out, const QString &file, const LoadedMessage &message,
               const std::optional<Fields> &fields)
{
    writeField(out, "File:", file);
    writeField(out, "Format:", formatName(message.format));
    writeField(out, "From:", message.from);
    writeField(out, "Subject:", message.subject);
    writeField(out, "Date:", hasDate(message) ? isoDate(message.date) : QStringLiteral("(none)"));
    writeField(out, "Charset:", message.charset);
    writeField(out, "Transfer encoding:", message.transferEncoding);
    writeField(out, "Extension:", message.extension);
    writeField(
        out, "Still encoded:", message.stillEncoded ? QStringLiteral("yes") : QStringLiteral("no"));
    writeField(out, "Raw lines:", rawLinesSummary(message));
    writeField(out, "Message lines:", QString::number(message.lines.size()));
    for (const QString &line : message.lines) {
        ReportStream::write(out, line);
        out << QLatin1Char('\n');
    }
    if (fields)
        writeFieldsText(out, *fields);
    out << QLatin1Char('\n');
}

void writeJson(QTextStream &out, const QString &file, const LoadedMessage &message,
               const std::optional<Fields> &fields)
{
    out << QLatin1Char('{');
    writeJsonField(out, "charset", message.charset, true);
    writeJsonField(out, "cte", message.transferEncoding);
    writeKey(out, "date");
    if (hasDate(message))
        ReportStream::writeJsonString(out, isoDate(message.date));
    else
        out << QLatin1String("null");
    writeJsonField(out, "ext", message.extension);
    if (fields)
        writeFieldsJson(out, *fields);
    writeJsonField(out, "file", file);
    writeJsonField(out, "format", formatName(message.format));
    writeJsonField(out, "from", message.from);
    writeJsonStrings(out, "lines", [&message](const auto &use) {
        for (const QString &line : message.lines)
            use(line);
    });
    writeRawLinesJson(out, message.rawLines);
    if (fields) {
        writeKey(out, "skipped");
        out << (fields->skipped ? QLatin1String("true") : QLatin1String("false"));
    }
    writeJsonField(out, "subject", message.subject);
    out << QLatin1String("}\n");
}

} // namespace MessageReport
