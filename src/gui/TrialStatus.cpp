#include "TrialStatus.h"

#include "common/MessageTranslator.h"
#include "parsing/TemplateTrial.h"

namespace TrialStatus {

QString text(const TrialResult &result, const MessageTranslator &translator)
{
    const auto translated = [&translator](const QString &text) {
        return translator.translate(text);
    };
    if (result.skipped)
        return translated(QStringLiteral("A reseller's subject filter skips this message: a "
                                         "parsing run gives it no row."));
    qsizetype found = 0;
    qsizetype errors = 0;
    for (const FieldExplanation &field : result.fields) {
        found += field.outcome == FieldExplanation::Outcome::Found;
        errors += field.outcome == FieldExplanation::Outcome::NoRawLine;
    }
    QString text = translated(QStringLiteral("Fields: ")) + QString::number(result.fields.size()) +
                   translated(QStringLiteral(", found: ")) + QString::number(found) +
                   translated(QStringLiteral(", \"-\": ")) +
                   QString::number(result.fields.size() - found - errors) +
                   translated(QStringLiteral(", \"ERROR\": ")) + QString::number(errors);
    if (result.missingCodePage) {
        text += QStringLiteral(". ") + translated(QStringLiteral("The message")) + u' ' +
                translated(QStringLiteral("is to be read in the code page")) + u' ' +
                *result.missingCodePage +
                translated(QStringLiteral(
                    ", which this system cannot decode; the message reader's text is kept."));
    }
    return text;
}

} // namespace TrialStatus
