/*
 * Loads template files into one rule list, treating a missing file as a notice and an unreadable
 * one as the end.
 */
#include "RuleListReader.h"

#include "common/Prompter.h"
#include "RuleList.h"
#include "TemplateFile.h"

#include <QFileInfo>

namespace RuleListReader {

std::optional<QString> read(const QStringList &templates, RuleList &rules, Prompter &prompter)
{
    for (const QString &path : templates) {
        if (!QFileInfo::exists(path)) {
            prompter.showMessage(QStringLiteral("File \r\n") + path +
                                 QStringLiteral("\r\n doesn't exist!"));
            continue;
        }
        const TemplateFile file = TemplateFile::read(path);
        if (!file.isValid()) {
            prompter.showError(file.error());
            // Lines of the templates read before this one stay in the rule list.
            return file.error();
        }
        rules.append(file.lines());
    }
    return std::nullopt;
}

} // namespace RuleListReader
