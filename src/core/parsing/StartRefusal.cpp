/*
 * Decides from three counts whether a run may start, and turns the outcome into a message for the
 * user.
 */
#include "StartRefusal.h"

#include "common/MessageTranslator.h"

StartRefusal::Reason StartRefusal::check(qsizetype fileCount, qsizetype templateCount,
                                         qsizetype checkedCount)
{
    // The order matters because the cases overlap: a list of 0 templates also has 0 checked ones,
    // and must be reported as EmptyTemplateList, not NothingChecked.
    if (fileCount == 0)
        return Reason::EmptyFileList;
    if (templateCount == 0)
        return Reason::EmptyTemplateList;
    if (checkedCount == 0)
        return Reason::NothingChecked;
    return Reason::None;
}

QString StartRefusal::text(Reason reason, const MessageTranslator &translator)
{
    switch (reason) {
    case Reason::EmptyFileList:
        return translator.translate(
            QStringLiteral("File list is empty! Add files in the FILES tab."));
    case Reason::EmptyTemplateList:
        return translator.translate(
            QStringLiteral("Templates list is empty! Add templates in the TEMPLATES tab."));
    case Reason::NothingChecked:
        return translator.translate(
            QStringLiteral("No one template is checked! Check at least one template."));
    // None falls through to the empty string. Without a default case the compiler can warn when a
    // new reason has no text.
    case Reason::None:
        break;
    }
    return {};
}
