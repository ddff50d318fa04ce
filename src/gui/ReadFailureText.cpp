/*
 * Joins the parts into one line, such as: Cannot open file "/tmp/list.txt". Permission denied;
 * only the first words are translated.
 */
#include "ReadFailureText.h"

#include "common/MessageTranslator.h"

#include <QDir>

QString describeReadFailure(const MessageTranslator &translator,
                            const BatchLists::ReadFailure &failure)
{
    return translator.translate(QStringLiteral("Cannot open file")) + QStringLiteral(" \"") +
           QDir::toNativeSeparators(failure.path) + QStringLiteral("\". ") + failure.cause;
}
