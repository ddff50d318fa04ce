#pragma once

#include "common/Prompter.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class DialogTranslator;
class MessageTranslator;

// The prompt interface answered with Qt's message boxes and file dialogs, owned by the active
// window of the program, else by the window set with setParentWindow(). The boxes' own texts
// (buttons, the check box of repeated messages) pass through the translator once one is set; the
// folder pickers are translated by the dialog translator once one is set.
class QtPrompter : public Prompter {
public:
    void setParentWindow(QWidget *window) { m_window = window; }
    void setTranslator(const MessageTranslator *translator) { m_translator = translator; }
    void setDialogTranslator(DialogTranslator *dialogs) { m_dialogs = dialogs; }

    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    bool askYesNo(const QString &title, const QString &text, Tone tone) override;
    bool showRepeatedMessage(const QString &text) override;
    QStringList chooseOpenFiles(const OpenFilesRequest &request) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &start) override;
    std::optional<FolderPick> pickFolder(FolderPicker picker, const FolderPick &preset) override;
    std::optional<QString> chooseSaveFile(const SaveFileRequest &request) override;
    UnsavedChanges askUnsavedChanges(const QString &title, const QString &text) override;

private:
    // The window a box belongs to: the program's window the user works in (a second window such
    // as the template workbench, or a dialog that asks), else the one set.
    QWidget *owner() const;
    QString translated(const QString &text) const;
    // Shows a box with translated buttons and returns the button chosen.
    QMessageBox::StandardButton run(QMessageBox &box) const;
    void fitLongText(QMessageBox &box) const;

    QPointer<QWidget> m_window;
    const MessageTranslator *m_translator = nullptr;
    DialogTranslator *m_dialogs = nullptr;
};
