/*
 * Loads the current language's file, translates the dialog with it and, in exec(), runs the dialog
 * modally.
 */
#include "ModalDialog.h"

#include "common/Prompter.h"
#include "lang/LanguageCatalog.h"
#include "lang/LanguageChanger.h"
#include "settings/AppSettings.h"

#include <QDialog>

namespace ModalDialog {

void translate(QWidget &dialog, const WindowContext &context)
{
    QString error =
        context.translator.setLangFile(context.languages.fileOf(context.settings.Language));
    // The window is translated only if the file loaded, so at most one error is shown, and exec()
    // opens the dialog either way.
    if (error.isEmpty())
        error = context.translator.windows().translateWindow(&dialog);
    if (!error.isEmpty())
        context.prompter.showError(error);
}

int exec(QDialog &dialog, const WindowContext &context)
{
    translate(dialog, context);
    return dialog.exec();
}

} // namespace ModalDialog
