#pragma once

#include "FieldExplanation.h"
#include "FieldValue.h"
#include "Reseller.h"

#include <QList>

struct LoadedMessage;
class ResellerHooks;
class RuleList;

// The template rules applied to one message.
namespace FieldExtraction {

// What the parsing run does for each message, in file order: prepares `rules` for the message
// (the reseller rule rewrite, which stays in `rules`), then applies them. Rewrites the message's
// lines and raw lines in place.
QList<FieldValue> extract(RuleList &rules, LoadedMessage &message, Reseller reseller,
                          const ResellerHooks &hooks);

// Applies rules already prepared for this message: one field value for each line that names a
// field, in rule-list order (a repeated field name yields a value each time). Reads `rules`
// only, so messages may be handled on several threads, each with its own message.
QList<FieldValue> apply(const RuleList &rules, LoadedMessage &message, Reseller reseller,
                        const ResellerHooks &hooks);

// What apply() does, the same scan with its trace: for each line that names a field, the cell
// apply() gives and how the scan came to it (FieldExplanation, `ruleLine` its index in `rules`).
// Afterwards every message line is as the rules see it: the lines no scan reached are prepared
// as a scan reaching them would have prepared them.
QList<FieldExplanation> explain(const RuleList &rules, LoadedMessage &message, Reseller reseller,
                                const ResellerHooks &hooks);

} // namespace FieldExtraction
