#pragma once

#include "PreparedMessage.h"
#include "resellers/ResellerRewrites.h"
#include "resellers/RussianTextNormaliser.h"
#include "rules/FieldExplanation.h"
#include "rules/FieldValue.h"

#include <QDateTime>
#include <QList>

class ResellerData;
class RuleList;

// The steps of a parsing run that take one loaded message to its fields, shared with
// "quorvix-cli show -t" so that it shows what a run makes of the message. Loading the message,
// the run's notes about it and its row in the grid are the caller's (see ParsingSteps). In three
// steps:
//  1. prepare(): the steps before the rules, which depend on this message alone;
//  2. advance(): the rule rewrite of the message's reseller, which stays in the rule list for
//     the rest of the run; taken in file order, once per message; nothing for a skipped one;
//  3. extract(): the rules applied to the message, reading the rule list as step 2 left it (a
//     run hands each message a copy, which later rewrites do not reach); nothing for a skipped
//     message.
// Steps 1 and 3 read only constant data and may run on several threads at once, each with its
// own message. Holds a reference to `data`, which must outlive it.
class MessagePipeline {
public:
    struct Options {
        bool showFrom = true;
        bool showDate = false;
        // The rules of a message from any sender but a reseller, whose only text is HTML, read
        // the text a reader sees (HtmlText) instead of the HTML source. Reseller messages keep
        // their HTML, which their steps rewrite.
        bool htmlAsText = false;
    };

    MessagePipeline(const ResellerData &data, Options options);

    PreparedMessage prepare(LoadedMessage message) const;
    // True when the rule list changed.
    bool advance(RuleList &rules, const PreparedMessage &prepared) const;
    QList<FieldValue> extract(PreparedMessage &prepared, const RuleList &rules) const;
    // Step 3 with the scan's trace (FieldExtraction::explain): the same cells, how each came
    // about, and afterwards the message's lines as the rules see them.
    QList<FieldExplanation> explain(PreparedMessage &prepared, const RuleList &rules) const;

    // The cell of the "Date" column: the date as "yyyy-MM-dd hh:mm:ss", empty for the zero date.
    static QString dateCell(const QDateTime &date);

private:
    QList<TitledCell> fixedCells(const PreparedMessage &prepared) const;

    const ResellerData &m_data;
    Options m_options;
    ResellerRewrites m_hooks;
    RussianTextNormaliser m_normaliser;
};
