#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The template lines of a rule that takes a value a user marked in a message line, to start a
// rule from: the text before the mark as the left text, and as the right text the blanks and the
// first word after it (none when the mark reaches the end of the line), so that "Total: 88.20 EUR
// incl. VAT" with "88.20" marked gives "Total: {{Total}} EUR". A mark at the start of the line
// takes the whole line instead: a context rule after the message line before it. The field is
// named after the last words of the left text (or of the context line): "Order number: " gives
// "OrderNumber"; "Field" when they hold no letter or digit. The live run then shows what the rule
// really finds.
namespace RuleSuggestion {

// The lines of the rule for the span [start, start + length) of `lines[line]`; none when no rule
// can take it: an empty span, a left text (or context line) holding "{{" or "}}", or a mark at the
// start of the first line or of a line after a blank one.
QStringList forSpan(const QStringList &lines, qsizetype line, qsizetype start, qsizetype length);

// "Field" made of the last few words of `text`, each begun with a capital letter.
QString fieldNameOf(QStringView text);

} // namespace RuleSuggestion
