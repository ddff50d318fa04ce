#pragma once

#include "common/Prompter.h"

#include <QStringList>

// A prompt interface that records everything it is shown, in order, as "kind: text" lines
// ("message: ...", "error: ...", "question: ..."), and answers without a script: No to every
// question, Cancel to every dialog and to the unsaved-changes question. For comparing the prompts
// of two runs; use ScriptedPrompter to check single prompts.
class RecordingPrompter : public Prompter {
public:
    const QStringList &record() const { return m_record; }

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
    QStringList m_record;
};
