#pragma once

#include "WindowContext.h"

class QDialog;

// The sequence of every secondary window: the caller creates the dialog with the main window as
// owner; exec() points the translator at the file of the current language, translates the
// dialog and shows it modally; the caller reads it when it was accepted and destroys it.
namespace ModalDialog {

// Returns the dialog's result. Errors of the language file are shown, and the dialog still
// opens.
int exec(QDialog &dialog, const WindowContext &context);

} // namespace ModalDialog
