#pragma once

#include "mail/LoadedMessage.h"
#include "rules/FieldExplanation.h"
#include "rules/FieldValue.h"

#include <optional>
#include <QList>
#include <QString>

class QTextStream;

// How "show" prints one loaded message file. The message lines go out one by one, in pieces, so
// that a report holds no copy of them: the memory "show" takes for a message stays a small
// multiple of its size.
namespace MessageReport {

// How one field rule came to its value ("show --explain").
struct ExplainedField {
    FieldExplanation explanation;
    QString why;                 // explainField()
    QString templatePath;        // of the template the rule line comes from
    qsizetype templateLine = -1; // in that template, from 0
    QString ruleText;            // the rule line as the message's rules read it
};

// What the template rules yield for the message, when templates were given.
struct Fields {
    bool skipped = false; // a reseller's subject filter skips the message: no row, no field
    QList<FieldValue> values;
    // With "--explain": one per value, in the same order.
    std::optional<QList<ExplainedField>> explained;
};

// A block of "Name: value" lines, then the message lines as they are; with `fields`, a "Fields:"
// line and one 'Name: "value"' line per field, each explained field followed by a "rule:" line
// (template path, its line from 1, the rule line) and a "why:" line; then an empty line.
void writeText(QTextStream &out, const QString &file, const LoadedMessage &message,
               const std::optional<Fields> &fields = std::nullopt);

// One JSON object on one line: file, format ("mime" or "msg"), from, subject, date (ISO 8601
// with offset; null for the zero date), charset, cte, ext, lines, raw_lines; with `fields`, also
// skipped (true or false) and fields, a list of [name, value] pairs in rule order; with explained
// fields also explanations, one object per field (see writeExplanationJson). The keys come
// in the order QJsonDocument writes them (sorted), strings escaped as it escapes them.
void writeJson(QTextStream &out, const QString &file, const LoadedMessage &message,
               const std::optional<Fields> &fields = std::nullopt);

} // namespace MessageReport
