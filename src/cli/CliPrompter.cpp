/*
 * Stands in for a user at the prompts: texts go through one writer to the error stream, questions
 * get the answer fixed at construction, and choices come back empty.
 */
#include "CliPrompter.h"

#include <QTextStream>

CliPrompter::CliPrompter(QTextStream &err, bool answer) : m_err(err), m_answer(answer) {}

void CliPrompter::write(const QString &text)
{
    // The hook runs first, so that a progress bar has left the line before the text starts on it.
    if (m_beforeWrite)
        m_beforeWrite();
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_err << "quorvix-cli: " << plain << "\n";
    m_err.flush();
}

void CliPrompter::showMessage(const QString &text)
{
    write(text);
}

void CliPrompter::showError(const QString &text)
{
    write(text);
}

bool CliPrompter::askYesNo(const QString &, const QString &text, Tone)
{
    // The answer is written beside the question, so the error stream shows what was decided.
    write(text + (m_answer ? QStringLiteral(" [yes]") : QStringLiteral(" [no]")));
    return m_answer;
}

bool CliPrompter::showRepeatedMessage(const QString &text)
{
    write(text);
    return false;
}

QStringList CliPrompter::chooseOpenFiles(const OpenFilesRequest &)
{
    return {};
}

std::optional<QString> CliPrompter::chooseFolder(const QString &, const QString &)
{
    return std::nullopt;
}

std::optional<Prompter::FolderPick> CliPrompter::pickFolder(FolderPicker, const FolderPick &)
{
    return std::nullopt;
}
