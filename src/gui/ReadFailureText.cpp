#include "ReadFailureText.h"

#include "lang/LanguageChanger.h"

#include <QDir>

QString describeReadFailure(const LanguageChanger &translator,
                            const BatchLists::ReadFailure &failure)
{
    return translator.TranslateMessage(QStringLiteral("Cannot open file")) + QStringLiteral(" \"") +
           QDir::toNativeSeparators(failure.path) + QStringLiteral("\". ") + failure.cause;
}
