#include "RecordCounts.h"

#include "lang/TLangChanger.h"

QString RecordCounts::text(const TLangChanger &translator) const
{
    return translator.TranslateMessage(QStringLiteral("Records added")) + QStringLiteral(": ") +
           QString::number(added) + QStringLiteral(", ") +
           translator.TranslateMessage(QStringLiteral("already in the database")) +
           QStringLiteral(": ") + QString::number(skipped);
}
