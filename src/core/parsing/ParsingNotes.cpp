#include "ParsingNotes.h"

#include "lang/LanguageChanger.h"

#include <QStringList>

namespace ParsingNotes {

QString damagedFile(const LanguageChanger &translator, const QString &path, const QString &damage)
{
    return translator.TranslateMessage(QStringLiteral("The file")) + QStringLiteral(" \"") + path +
           QStringLiteral("\" ") +
           translator.TranslateMessage(QStringLiteral("is a damaged Outlook message file")) +
           QStringLiteral(" (") + damage + QStringLiteral("); ") +
           translator.TranslateMessage(QStringLiteral("its row holds what could be read of it."));
}

QString skippedFiles(const LanguageChanger &translator, const QList<MessageLoadError> &skipped)
{
    QStringList lines{translator.TranslateMessage(
        QStringLiteral("These message files could not be read and have no row:"))};
    for (const MessageLoadError &error : skipped)
        lines << error.path + QStringLiteral(": ") + error.reason;
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace ParsingNotes
