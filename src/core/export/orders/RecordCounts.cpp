#include "RecordCounts.h"

#include "lang/LanguageChanger.h"

QString RecordCounts::text(const LanguageChanger &translator) const
{
    return translator.TranslateMessage(QStringLiteral("Records added")) + QStringLiteral(": ") +
           QString::number(added) + QStringLiteral(", ") +
           translator.TranslateMessage(QStringLiteral("already in the database")) +
           QStringLiteral(": ") + QString::number(skipped);
}
