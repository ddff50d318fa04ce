/*
 * Appends one line to m_record for each prompt and at once returns the answer that declines or
 * cancels, so the calling code runs on without a user. Nothing here checks a prompt or clears the
 * list; a test judges the run afterwards by record().
 */
#include "RecordingPrompter.h"

void RecordingPrompter::showMessage(const QString &text)
{
    m_record << QStringLiteral("message: ") + text;
}

void RecordingPrompter::showError(const QString &text)
{
    m_record << QStringLiteral("error: ") + text;
}

bool RecordingPrompter::askYesNo(const QString &title, const QString &text, Tone)
{
    m_record << QStringLiteral("question: ") + title + QStringLiteral(" / ") + text;
    return false;
}

bool RecordingPrompter::showRepeatedMessage(const QString &text)
{
    m_record << QStringLiteral("repeated message: ") + text;
    return false;
}

QStringList RecordingPrompter::chooseOpenFiles(const OpenFilesRequest &request)
{
    // Only the title is recorded, so a different start folder does not show in the record.
    m_record << QStringLiteral("file dialog: ") + request.title;
    return {};
}

std::optional<QString> RecordingPrompter::chooseFolder(const QString &title, const QString &)
{
    m_record << QStringLiteral("folder dialog: ") + title;
    return std::nullopt;
}

// Neither the picker nor the preset is recorded, so two runs that differ only in these give equal
// lines.
std::optional<Prompter::FolderPick> RecordingPrompter::pickFolder(FolderPicker, const FolderPick &)
{
    m_record << QStringLiteral("folder picker");
    return std::nullopt;
}

std::optional<QString> RecordingPrompter::chooseSaveFile(const SaveFileRequest &request)
{
    m_record << QStringLiteral("save dialog: ") + request.title;
    return std::nullopt;
}

Prompter::UnsavedChanges RecordingPrompter::askUnsavedChanges(const QString &title,
                                                              const QString &text)
{
    m_record << QStringLiteral("unsaved changes: ") + title + QStringLiteral(" / ") + text;
    return UnsavedChanges::Cancel;
}
