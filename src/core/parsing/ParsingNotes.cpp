#include "ParsingNotes.h"

#include "common/MessageTranslator.h"

#include <QStringList>

namespace ParsingNotes {

QString damagedFile(const MessageTranslator &translator, const QString &path, const QString &damage)
{
    return translator.translate(QStringLiteral("The file")) + QStringLiteral(" \"") + path +
           QStringLiteral("\" ") +
           translator.translate(QStringLiteral("is a damaged Outlook message file")) +
           QStringLiteral(" (") + damage + QStringLiteral("); ") +
           translator.translate(QStringLiteral("its row holds what could be read of it."));
}

QString skippedFiles(const MessageTranslator &translator, const QList<MessageLoadError> &skipped)
{
    QStringList lines{translator.translate(
        QStringLiteral("These message files could not be read and have no row:"))};
    for (const MessageLoadError &error : skipped)
        lines << error.path + QStringLiteral(": ") + error.reason;
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace ParsingNotes
