/*
 * Joins two separately translated labels with their counts, so the translator needs no entry that
 * contains a number.
 */
#include "RecordCounts.h"

#include "common/MessageTranslator.h"

QString RecordCounts::text(const MessageTranslator &translator) const
{
    return translator.translate(QStringLiteral("Records added")) + QStringLiteral(": ") +
           QString::number(added) + QStringLiteral(", ") +
           translator.translate(QStringLiteral("already in the database")) + QStringLiteral(": ") +
           QString::number(skipped);
}
