#pragma once

#include "common/Prompter.h"

#include <deque>
#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

// A prompt interface that answers from a script. Every prompt must have been announced with an
// expect...() call, in order; a prompt that was not expected, or that differs from what was
// expected, fails the running test. Everything shown is recorded.
class ScriptedPrompter : public Prompter {
public:
    enum class Kind {
        Message,
        Error,
        Question,
        RepeatedMessage,
        OpenFiles,
        Folder,
        FolderPick,
        SaveFile,
        UnsavedChanges
    };
    struct Prompt {
        Kind kind;
        QString title;
        QString text;
    };

    // `textPart` (when not empty) must be contained in the prompt's text.
    ScriptedPrompter &expectMessage(const QString &textPart = {});
    ScriptedPrompter &expectError(const QString &textPart = {});
    ScriptedPrompter &expectQuestion(bool answer, const QString &textPart = {});
    ScriptedPrompter &expectRepeatedMessage(bool stopShowing, const QString &textPart = {});
    ScriptedPrompter &expectOpenFiles(const QStringList &answer);
    ScriptedPrompter &expectFolder(const std::optional<QString> &answer);
    ScriptedPrompter &expectFolderPick(const std::optional<FolderPick> &answer);
    ScriptedPrompter &expectSaveFile(const std::optional<QString> &answer);
    ScriptedPrompter &expectUnsavedChanges(UnsavedChanges answer, const QString &textPart = {});

    // True when every expected prompt has come.
    bool allAnswered() const { return m_script.empty(); }
    const QList<Prompt> &prompts() const { return m_prompts; }
    // Texts of the recorded prompts of one kind, in order.
    QStringList texts(Kind kind) const;
    // The last request of chooseOpenFiles and the last preset of pickFolder.
    const OpenFilesRequest &lastOpenFilesRequest() const { return m_lastOpenFiles; }
    const SaveFileRequest &lastSaveFileRequest() const { return m_lastSaveFile; }
    const FolderPick &lastFolderPreset() const { return m_lastFolderPreset; }
    FolderPicker lastFolderPicker() const { return m_lastFolderPicker; }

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
    using Answer = std::variant<std::monostate, bool, QStringList, std::optional<QString>,
                                std::optional<FolderPick>, UnsavedChanges>;
    struct Step {
        Kind kind;
        QString textPart;
        Answer answer;
    };

    ScriptedPrompter &expect(Kind kind, const QString &textPart, Answer answer);
    // Records the prompt and returns the answer scripted for it (nothing when unexpected).
    Answer take(Kind kind, const QString &title, const QString &text);

    std::deque<Step> m_script;
    QList<Prompt> m_prompts;
    OpenFilesRequest m_lastOpenFiles;
    SaveFileRequest m_lastSaveFile;
    FolderPick m_lastFolderPreset;
    FolderPicker m_lastFolderPicker = FolderPicker::Tree;
};
