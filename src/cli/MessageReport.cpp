/*
 * Renders one loaded message as a readable text block or as one line of JSON, using the same
 * helpers for the format name and the date. Template fields are added only when the caller passes
 * them. The functions return strings and write nothing themselves.
 */
#include "MessageReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
    // The offset is the one in force at that date, so summer and winter dates can print different
    // offsets while the clock time stays as it was.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

QString field(const char *name, const QString &value)
{
    // The negative width pads on the right: "From:" gets 14 spaces and then the separating one, so
    // values line up. The value is put in last, so a "%1" inside it stays as it is.
    return QStringLiteral("%1 %2\n").arg(QLatin1String(name), -19).arg(value);
}

QString rawLinesSummary(const LoadedMessage &message)
{
    // No raw lines although the file has bytes is told apart from an empty file, which prints 0.
    if (message.rawLines.lines().isEmpty() && !message.bytes.isEmpty())
        return QStringLiteral("none (the file is not valid UTF-8)");
    return QString::number(message.rawLines.lines().size());
}

QString fieldsText(const Fields &fields)
{
    // A skipped message gets a sentence instead of a count, so it cannot be mistaken for one whose
    // rules yielded 0 fields.
    if (fields.skipped)
        return field("Fields:", QStringLiteral("none: the reseller's subject filter skips this "
                                               "message (no row)"));
    QString text = field("Fields:", QString::number(fields.values.size()));
    for (const FieldValue &value : fields.values)
        text += QStringLiteral("%1: \"%2\"\n").arg(value.name, value.value);
    return text;
}

QJsonArray fieldsJson(const Fields &fields)
{
    QJsonArray pairs;
    // Pairs in an array keep the rule order and repeated names; a JSON object would sort the names
    // and keep one value for each.
    for (const FieldValue &value : fields.values)
        pairs.append(QJsonArray{value.name, value.value});
    return pairs;
}

} // namespace

QString text(const QString &file, const LoadedMessage &message, const std::optional<Fields> &fields)
{
    QString report = field("File:", file);
    report += field("Format:", formatName(message.format));
    report += field("From:", message.from);
    report += field("Subject:", message.subject);
    report += field("Date:", hasDate(message) ? isoDate(message.date) : QStringLiteral("(none)"));
    report += field("Charset:", message.charset);
    report += field("Transfer encoding:", message.transferEncoding);
    report += field("Extension:", message.extension);
    report += field("Still encoded:",
                    message.stillEncoded ? QStringLiteral("yes") : QStringLiteral("no"));
    report += field("Raw lines:", rawLinesSummary(message));
    // The lines follow as they are and may look like report fields, so the count tells where they
    // end.
    report += field("Message lines:", QString::number(message.lines.size()));
    for (const QString &line : message.lines)
        report += line + QLatin1Char('\n');
    if (fields)
        report += fieldsText(*fields);
    return report + QLatin1Char('\n');
}

QString json(const QString &file, const LoadedMessage &message, const std::optional<Fields> &fields)
{
    // QJsonObject sorts its keys, so the printed order is alphabetical and not the order written
    // here.
    QJsonObject object{
        {QStringLiteral("file"), file},
        {QStringLiteral("format"), formatName(message.format)},
        {QStringLiteral("from"), message.from},
        {QStringLiteral("subject"), message.subject},
        {QStringLiteral("date"),
         hasDate(message) ? QJsonValue(isoDate(message.date)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("charset"), message.charset},
        {QStringLiteral("cte"), message.transferEncoding},
        {QStringLiteral("ext"), message.extension},
        {QStringLiteral("lines"), QJsonArray::fromStringList(message.lines)},
        {QStringLiteral("raw_lines"), QJsonArray::fromStringList(message.rawLines.lines())},
    };
    if (fields) {
        object.insert(QStringLiteral("skipped"), fields->skipped);
        object.insert(QStringLiteral("fields"), fieldsJson(*fields));
    }
    // Compact form contains no line feed of its own; the one added here ends the record.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) +
           QLatin1Char('\n');
}

} // namespace MessageReport
