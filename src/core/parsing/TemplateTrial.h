#pragma once

#include "MessagePipeline.h"
#include "ParsedRow.h"
#include "rules/FieldExplanation.h"
#include "rules/Reseller.h"
#include "rules/RuleList.h"
#include "rules/RuleSource.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

struct LoadedMessage;
class MessageTranslator;
class ResellerData;

// What a parsing run makes of one message, with the rule scan's trace: the template workbench
// and "quorvix-cli show --explain" show it.
struct TrialResult {
    using RuleSource = ::RuleSource;

    // The message lines as the rules left them: every line prepared as the scan prepares it
    // (the lines no scan reached prepared once as well). For a skipped message its lines as they
    // were loaded, which no rule reads.
    QStringList lines;
    // One per field rule, in rule order; empty for a skipped message.
    QList<FieldExplanation> fields;
    // From, Date and the reseller's cells, as the run's row has them.
    QList<TitledCell> fixedCells;
    Reseller reseller = Reseller::None;
    QString resellerTag; // the From cell: a reseller's name or the sender address
    // A reseller's subject filter skips the message: a run gives it no row.
    bool skipped = false;
    // A code page the message was to be re-read in but that this system cannot decode.
    std::optional<QString> missingCodePage;
    // The rule list as this message's rules read it: after the reseller's rule rewrite.
    RuleList rules;
    // Where each template's lines start in `rules`, in template order.
    QList<qsizetype> templateStarts;

    // The template and template line of rule-list line `ruleLine`.
    RuleSource sourceOf(qsizetype ruleLine) const;
    // explainField() of field `field` (an index into `fields`).
    QString why(qsizetype field, const MessageTranslator &translator) const;
    // The cells the row of a run would show for the fields: per field title (in the order of
    // first appearance), the cell after the rules that repeat the title filled it as fallbacks
    // (as the result grid lines a row up).
    QList<FieldValue> fieldCells() const;
};

// Runs exactly what a parsing run with these templates checked (in order, each given as its
// lines) does for `message` as its first message: the steps before the rules, the reseller's rule
// rewrite, the rules. Works on copies only, so it may run on any thread, several at once; no other
// thread may change `message`, or decode its raw lines, while it is copied.
TrialResult runTemplateTrial(const QList<QStringList> &templates, const LoadedMessage &message,
                             const ResellerData &resellers, MessagePipeline::Options options);
