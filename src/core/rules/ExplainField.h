#pragma once

#include <QString>

struct FieldExplanation;
class MessageTranslator;
class RuleList;

// Says in words, in the translator's language, how a field rule came to its cell: where the value
// was cut from, or why the cell is "-" or "ERROR". `rules` is the rule list the explanation's scan
// read (after the reseller's rule rewrite); the rule's texts are quoted from it. Message lines
// and raw lines are counted from 1, as a user counts them. Empty when the explanation's rule line
// is no rule of `rules`.
QString explainField(const FieldExplanation &explanation, const RuleList &rules,
                     const MessageTranslator &translator);
