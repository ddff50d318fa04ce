#pragma once

#include "common/Prompter.h"

#include <functional>

class QTextStream;

// The prompt interface of quorvix-cli: nothing is asked. Messages and errors go to the error
// stream, one "quorvix-cli: " line each (line breaks inside a text are kept as plain line
// feeds); a Yes/No question is written with the answer that the command line gave for it;
// dialogs are answered as cancelled.
class CliPrompter : public Prompter {
public:
    // `answer` answers every Yes/No question.
    CliPrompter(QTextStream &err, bool answer = false);

    // Called before each text is written (a progress bar erases itself there).
    void setBeforeWrite(std::function<void()> beforeWrite)
    {
        m_beforeWrite = std::move(beforeWrite);
    }

    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    bool askYesNo(const QString &title, const QString &text, Tone tone) override;
    bool showRepeatedMessage(const QString &text) override;
    QStringList chooseOpenFiles(const OpenFilesRequest &request) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &start) override;
    std::optional<FolderPick> pickFolder(FolderPicker picker, const FolderPick &preset) override;

private:
    void write(const QString &text);

    QTextStream &m_err;
    bool m_answer;
    std::function<void()> m_beforeWrite;
};
