/*
 * Checks prompts against a queue of expected steps and hands back the scripted answers. The
 * expect...() calls fill the queue; each prompt then goes through take(), which records it,
 * compares it with the front step and removes that step only when it fits. The prompt method
 * unpacks the answer, or falls back to a declining value when take() has failed the test. Steps
 * left over fail nothing by themselves, so a test has to check allAnswered() at its end.
 */
#include "ScriptedPrompter.h"

#include <QTest>

namespace {
const char *kindName(ScriptedPrompter::Kind kind)
{
    switch (kind) {
    case ScriptedPrompter::Kind::Message:
        return "message";
    case ScriptedPrompter::Kind::Error:
        return "error";
    case ScriptedPrompter::Kind::Question:
        return "question";
    case ScriptedPrompter::Kind::RepeatedMessage:
        return "repeated message";
    case ScriptedPrompter::Kind::OpenFiles:
        return "file dialog";
    case ScriptedPrompter::Kind::Folder:
        return "folder dialog";
    case ScriptedPrompter::Kind::FolderPick:
        return "folder picker";
    case ScriptedPrompter::Kind::SaveFile:
        return "save dialog";
    case ScriptedPrompter::Kind::UnsavedChanges:
        return "unsaved-changes question";
    }
    // Reached only by a value outside the enum. As the switch has no default label, compilers can
    // warn when a new Kind lacks its case.
    return "?";
}
} // namespace

// `answer` must hold the type that the prompt method for `kind` looks for, or that method would
// quietly use its fallback; the typed expect...() functions see to this. Returning the object lets
// calls be chained in script order.
ScriptedPrompter &ScriptedPrompter::expect(Kind kind, const QString &textPart, Answer answer)
{
    m_script.push_back({kind, textPart, std::move(answer)});
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectMessage(const QString &textPart)
{
    return expect(Kind::Message, textPart, std::monostate{});
}

ScriptedPrompter &ScriptedPrompter::expectError(const QString &textPart)
{
    return expect(Kind::Error, textPart, std::monostate{});
}

ScriptedPrompter &ScriptedPrompter::expectQuestion(bool answer, const QString &textPart)
{
    return expect(Kind::Question, textPart, answer);
}

ScriptedPrompter &ScriptedPrompter::expectRepeatedMessage(bool stopShowing, const QString &textPart)
{
    return expect(Kind::RepeatedMessage, textPart, stopShowing);
}

// The empty text part fits any folder, so the request's details go unchecked here; a test reads
// them from lastOpenFilesRequest().
ScriptedPrompter &ScriptedPrompter::expectOpenFiles(const QStringList &answer)
{
    return expect(Kind::OpenFiles, {}, answer);
}

// An empty optional is a scripted cancel. It is still held as an optional in the variant, unlike
// the monostate that take() returns on a mismatch.
ScriptedPrompter &ScriptedPrompter::expectFolder(const std::optional<QString> &answer)
{
    return expect(Kind::Folder, {}, answer);
}

ScriptedPrompter &ScriptedPrompter::expectFolderPick(const std::optional<FolderPick> &answer)
{
    return expect(Kind::FolderPick, {}, answer);
}

ScriptedPrompter &ScriptedPrompter::expectSaveFile(const std::optional<QString> &answer)
{
    return expect(Kind::SaveFile, {}, answer);
}

ScriptedPrompter &ScriptedPrompter::expectUnsavedChanges(UnsavedChanges answer,
                                                         const QString &textPart)
{
    return expect(Kind::UnsavedChanges, textPart, answer);
}

// For the file and folder prompts, the text is the folder or path that was offered, not the title.
QStringList ScriptedPrompter::texts(Kind kind) const
{
    QStringList result;
    for (const Prompt &prompt : m_prompts) {
        if (prompt.kind == kind)
            result << prompt.text;
    }
    return result;
}

ScriptedPrompter::Answer ScriptedPrompter::take(Kind kind, const QString &title,
                                                const QString &text)
{
    // Recorded before any check, so prompts() also shows the ones that fail the test.
    m_prompts.append({kind, title, text});
    QString problem;
    // Emptiness is tested first because the later branches read front(), which an empty deque does
    // not have.
    if (m_script.empty()) {
        problem = QStringLiteral("unexpected %1: \"%2\"").arg(QLatin1String(kindName(kind)), text);
    } else if (m_script.front().kind != kind) {
        problem = QStringLiteral("expected a %1 but got a %2: \"%3\"")
                      .arg(QLatin1String(kindName(m_script.front().kind)),
                           QLatin1String(kindName(kind)), text);
    } else if (!text.contains(m_script.front().textPart)) {
        problem = QStringLiteral("%1 \"%2\" does not contain \"%3\"")
                      .arg(QLatin1String(kindName(kind)), text, m_script.front().textPart);
    }
    if (!problem.isEmpty()) {
        // qFail() marks the test as failed but does not leave the calling code, so an answer is
        // still returned: the monostate. The step stays in the queue: with an Error scripted, a
        // stray Message fails the test, and the Error that follows still finds its step.
        QTest::qFail(qPrintable(problem), __FILE__, __LINE__);
        return {};
    }
    // Moved out first, since pop_front() destroys the step that holds it.
    Answer answer = std::move(m_script.front().answer);
    m_script.pop_front();
    return answer;
}

void ScriptedPrompter::showMessage(const QString &text)
{
    take(Kind::Message, {}, text);
}

void ScriptedPrompter::showError(const QString &text)
{
    take(Kind::Error, {}, text);
}

bool ScriptedPrompter::askYesNo(const QString &title, const QString &text, Tone)
{
    const Answer answer = take(Kind::Question, title, text);
    // After a mismatch the variant holds no bool, so the answer is No.
    return std::holds_alternative<bool>(answer) && std::get<bool>(answer);
}

bool ScriptedPrompter::showRepeatedMessage(const QString &text)
{
    const Answer answer = take(Kind::RepeatedMessage, {}, text);
    return std::holds_alternative<bool>(answer) && std::get<bool>(answer);
}

QStringList ScriptedPrompter::chooseOpenFiles(const OpenFilesRequest &request)
{
    // Kept before take() runs, so the request can be inspected even when the prompt was
    // unexpected.
    m_lastOpenFiles = request;
    const Answer answer = take(Kind::OpenFiles, request.title, request.folder);
    return std::holds_alternative<QStringList>(answer) ? std::get<QStringList>(answer)
                                                       : QStringList();
}

std::optional<QString> ScriptedPrompter::chooseFolder(const QString &title, const QString &start)
{
    const Answer answer = take(Kind::Folder, title, start);
    if (std::holds_alternative<std::optional<QString>>(answer))
        return std::get<std::optional<QString>>(answer);
    return std::nullopt;
}

std::optional<Prompter::FolderPick> ScriptedPrompter::pickFolder(FolderPicker picker,
                                                                 const FolderPick &preset)
{
    m_lastFolderPicker = picker;
    m_lastFolderPreset = preset;
    // A folder picker has no title here; the preset's folder serves as the recorded text.
    const Answer answer = take(Kind::FolderPick, {}, preset.folder);
    if (std::holds_alternative<std::optional<FolderPick>>(answer))
        return std::get<std::optional<FolderPick>>(answer);
    return std::nullopt;
}

std::optional<QString> ScriptedPrompter::chooseSaveFile(const SaveFileRequest &request)
{
    m_lastSaveFile = request;
    const Answer answer = take(Kind::SaveFile, request.title, request.path);
    if (std::holds_alternative<std::optional<QString>>(answer))
        return std::get<std::optional<QString>>(answer);
    return std::nullopt;
}

Prompter::UnsavedChanges ScriptedPrompter::askUnsavedChanges(const QString &title,
                                                             const QString &text)
{
    const Answer answer = take(Kind::UnsavedChanges, title, text);
    // Cancel is the fallback after a mismatch, so neither of the other choices is made without a
    // script.
    return std::holds_alternative<UnsavedChanges>(answer) ? std::get<UnsavedChanges>(answer)
                                                          : UnsavedChanges::Cancel;
}
