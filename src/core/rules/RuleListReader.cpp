#include "RuleListReader.h"

#include "common/MessageTranslator.h"
#include "common/Prompter.h"
#include "RuleList.h"
#include "TemplateFile.h"

#include <QFileInfo>

namespace RuleListReader {

std::optional<QString> read(const QStringList &templates, RuleList &rules, Prompter &prompter,
                            const MessageTranslator *translator)
{
    const auto translated = [translator](const QString &text) {
        return translator ? translator->translate(text) : text;
    };
    for (const QString &path : templates) {
        if (!QFileInfo::exists(path)) {
            // The path stands on a line of its own.
            prompter.showMessage(translated(QStringLiteral("File \r\n")) + path +
                                 translated(QStringLiteral("\r\n doesn't exist!")));
            continue;
        }
        const TemplateFile file = TemplateFile::read(path);
        if (!file.isValid()) {
            prompter.showError(file.error());
            return file.error();
        }
        rules.append(file.lines());
    }
    return std::nullopt;
}

} // namespace RuleListReader
