#pragma once

#include "WindowContext.h"

class QDialog;
class QWidget;

// The sequence of every secondary window: the caller creates the dialog with the main window as
// owner; translate() points the translator at the file of the current language and translates
// the dialog; the caller presets it, exec() shows it modally; the caller reads it when it was
// accepted and destroys it.
namespace ModalDialog {

// Errors of the language file are shown; the dialog keeps the texts it has.
void translate(QWidget &dialog, const WindowContext &context);

// translate(), then shows the dialog modally and returns its result.
int exec(QDialog &dialog, const WindowContext &context);

} // namespace ModalDialog
