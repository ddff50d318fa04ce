#pragma once

#include "common/Prompter.h"

#include <QPointer>
#include <QWidget>

// The prompt interface answered with Qt's message boxes and file dialogs, owned by the window
// set with setParentWindow().
class QtPrompter : public Prompter {
public:
    void setParentWindow(QWidget *window) { m_window = window; }

    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    bool askYesNo(const QString &title, const QString &text, Tone tone) override;
    bool showRepeatedMessage(const QString &text) override;
    QStringList chooseOpenFiles(const OpenFilesRequest &request) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &start) override;
    std::optional<FolderPick> pickFolder(FolderPicker picker, const FolderPick &preset) override;

private:
    QPointer<QWidget> m_window;
};
