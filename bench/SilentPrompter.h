#pragma once

#include "common/Prompter.h"

// The prompts of a benchmark: counted, never shown, every question answered No, every dialog
// cancelled.
class SilentPrompter : public Prompter {
public:
    int count() const { return m_count; }

    void showMessage(const QString &) override { ++m_count; }
    void showError(const QString &) override { ++m_count; }
    bool askYesNo(const QString &, const QString &, Tone) override { return ++m_count < 0; }
    bool showRepeatedMessage(const QString &) override { return ++m_count < 0; }
    QStringList chooseOpenFiles(const OpenFilesRequest &) override { return {}; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<FolderPick> pickFolder(FolderPicker, const FolderPick &) override { return {}; }

private:
    int m_count = 0;
};
