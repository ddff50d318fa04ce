/*
 * Prints one loaded message as a readable block or as a single line of JSON, straight onto the
 * caller's text stream. The two writers at the end set the order of the output, and each has its
 * own family of helpers for explanations and fields. Nothing is collected before it is written and
 * no state is kept between calls, so the order of the calls is the order of the output. In the
 * JSON half that order also carries the sorting of the keys, and a flag passed from call to call
 * decides where a comma goes.
 */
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
    // The zero date stands for "no date": the text report turns it into "(none)" and the JSON into
    // null, so neither prints a made-up day.
    return !LoadedMessage::isZeroDate(message.date);
}

// ISO 8601 with the local offset ("2003-12-06T16:41:26+01:00"), which a local time alone would
// not print.
QString isoDate(const QDateTime &local)
{
    // The offset is the one valid at the message's own date, not today's, so a summer and a winter
    // message can show different offsets. The instant itself stays the same.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

void writeField(QTextStream &out, const char *name, const QString &value)
{
    // The negative width pads on the right: "File:" (5 characters) gets 14 spaces and the one in
    // the pattern, so its value starts 20 characters in. The longest name, "Transfer encoding:",
    // has 18 characters and still fits; a name over 19 would push its value out of the column.
    out << QStringLiteral("%1 ").arg(QLatin1String(name), -19);
    ReportStream::write(out, value);
    out << QLatin1Char('\n');
}

QString rawLinesSummary(const LoadedMessage &message)
{
    const qsizetype count = message.rawLines.size();
    // An empty file also has no raw lines, but it prints "0"; only a file that has bytes and still
    // no raw lines gets the explanation.
    if (count == 0 && !message.bytes.isEmpty())
        return QStringLiteral("none (the file is not valid UTF-8)");
    return QString::number(count);
}

void writeExplanationText(QTextStream &out, const ExplainedField &field)
{
    out << QLatin1String("    rule: ");
    ReportStream::write(out, field.templatePath);
    // The addition binds tighter than the stream operator, so an index of 4 prints as ":5: ". An
    // unset index of -1 prints as 0 here, where the JSON report writes null.
    out << QLatin1Char(':') << field.templateLine + 1 << QLatin1String(": ");
    ReportStream::write(out, field.ruleText);
    out << QLatin1String("\n    why:  ");
    ReportStream::write(out, field.why);
    out << QLatin1Char('\n');
}

void writeFieldsText(QTextStream &out, const Fields &fields)
{
    // A skipped message ends here, before the values are looked at; the JSON report has a
    // "skipped" key for the same case.
    if (fields.skipped) {
        writeField(out, "Fields:",
                   QStringLiteral("none: the reseller's subject filter skips this message (no "
                                  "row)"));
        return;
    }
    writeField(out, "Fields:", QString::number(fields.values.size()));
    // The explanations are looked up by the index of the value, so the two lists must have the
    // same length and order; a shorter list would be read past its end.
    for (qsizetype i = 0; i < fields.values.size(); ++i) {
        const FieldValue &value = fields.values.at(i);
        ReportStream::write(out, value.name);
        out << QLatin1String(": \"");
        ReportStream::write(out, value.value);
        out << QLatin1String("\"\n");
        if (fields.explained)
            writeExplanationText(out, fields.explained->at(i));
    }
}

// "key":
void writeKey(QTextStream &out, const char *key, bool first = false)
{
    // The comma goes in front of a key, never after a value, so the last entry of an object needs
    // no special case. Exactly one call per object, the first, has to pass `first`. The key is
    // written without escaping and must be a plain literal.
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
    // `each` is called with a function and calls it once per string. If it never does, the result
    // is an empty array, "[]".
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
    // Two flags are needed because a line may come in several pieces: `lineStarts` opens a quote,
    // `first` leaves out the comma before the first line. The pieces "ab" (not the end), "c" (end)
    // and "" (end) give ["abc",""]. The closing quote depends on the last piece of each line being
    // marked as its end.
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

// A line number from 1, null for none (an index of -1).
void writeJsonLine(QTextStream &out, const char *key, qsizetype index, bool first = false)
{
    writeKey(out, key, first);
    if (index < 0)
        out << QLatin1String("null");
    else
        out << index + 1;
}

void writeJsonNumber(QTextStream &out, const char *key, qsizetype number)
{
    writeKey(out, key);
    out << number;
}

QString outcomeName(FieldExplanation::Outcome outcome)
{
    using Outcome = FieldExplanation::Outcome;
    // There is no default branch: NoMessageLines leaves the switch and shares the final return
    // with a value outside the enumeration. These names are part of the JSON output, so renaming
    // one changes what its readers see.
    switch (outcome) {
    case Outcome::Found:
        return QStringLiteral("found");
    case Outcome::NoLineWithLeftText:
        return QStringLiteral("no_line_with_left_text");
    case Outcome::RightTextMissing:
        return QStringLiteral("right_text_missing");
    case Outcome::ContextLineNotFound:
        return QStringLiteral("context_line_not_found");
    case Outcome::NoContextLine:
        return QStringLiteral("no_context_line");
    case Outcome::NoRawLine:
        return QStringLiteral("no_raw_line");
    case Outcome::FindsNothing:
        return QStringLiteral("finds_nothing");
    case Outcome::NoMessageLines:
        break;
    }
    return QStringLiteral("no_message_lines");
}

// {"context_line", "joined_lines", "message_line", "name", "outcome", "raw_line", "rule",
// "rule_line", "template", "template_line", "value", "value_length", "value_start", "why"}:
// lines counted from 1 (null for none), value_start from 0 in the message line (null for none).
void writeExplanationJson(QTextStream &out, const ExplainedField &field)
{
    const FieldExplanation &explanation = field.explanation;
    out << QLatin1Char('{');
    writeJsonLine(out, "context_line", explanation.contextMessageLine, true);
    writeJsonNumber(out, "joined_lines", explanation.joinedLines);
    writeJsonLine(out, "message_line", explanation.messageLine);
    writeJsonField(out, "name", explanation.name);
    writeJsonField(out, "outcome", outcomeName(explanation.outcome));
    writeJsonLine(out, "raw_line", explanation.rawLine);
    writeJsonField(out, "rule", field.ruleText);
    writeJsonLine(out, "rule_line", explanation.ruleLine);
    writeJsonField(out, "template", field.templatePath);
    writeJsonLine(out, "template_line", field.templateLine);
    writeJsonField(out, "value", explanation.value);
    writeJsonNumber(out, "value_length", explanation.valueLength);
    writeKey(out, "value_start");
    // Unlike the line numbers, this position is counted from 0, so it cannot go through
    // writeJsonLine(), which would turn 0 into 1.
    if (explanation.valueStart < 0)
        out << QLatin1String("null");
    else
        out << explanation.valueStart;
    writeJsonField(out, "why", field.why);
    out << QLatin1Char('}');
}

void writeExplanationsJson(QTextStream &out, const QList<ExplainedField> &explained)
{
    writeKey(out, "explanations");
    out << QLatin1Char('[');
    for (qsizetype i = 0; i < explained.size(); ++i) {
        if (i > 0)
            out << QLatin1Char(',');
        writeExplanationJson(out, explained.at(i));
    }
    out << QLatin1Char(']');
}

void writeFieldsJson(QTextStream &out, const Fields &fields)
{
    writeKey(out, "fields");
    out << QLatin1Char('[');
    // Each field is a pair in an array rather than a key of an object, so two fields of the same
    // name both survive and the order is kept.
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
    // The count comes before the lines themselves, so a reader can tell where the message ends
    // even if one of its lines looks like "Fields:".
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
    // The charset is written for every message, which is why it can be the one to pass `first`. A
    // new key has to be put at its alphabetical place among these calls, with the optional ones in
    // mind: "explanations" comes before "ext", and "fields" before "file".
    writeJsonField(out, "charset", message.charset, true);
    writeJsonField(out, "cte", message.transferEncoding);
    writeKey(out, "date");
    if (hasDate(message))
        ReportStream::writeJsonString(out, isoDate(message.date));
    else
        out << QLatin1String("null");
    if (fields && fields->explained)
        writeExplanationsJson(out, *fields->explained);
    writeJsonField(out, "ext", message.extension);
    if (fields)
        writeFieldsJson(out, *fields);
    writeJsonField(out, "file", file);
    writeJsonField(out, "format", formatName(message.format));
    writeJsonField(out, "from", message.from);
    // The lambda hands over references to the message's own strings, so no second list of lines is
    // built.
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
    // The line feed ends the object, so the reports of several messages can be read back one line
    // at a time.
    out << QLatin1String("}\n");
}

} // namespace MessageReport
