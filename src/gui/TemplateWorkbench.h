#pragma once

#include "LatestTask.h"
#include "mail/mailbox/SourceMessage.h"
#include "mail/MessageLoadResult.h"
#include "parsing/TemplateTrial.h"
#include "rules/TemplateFormat.h"
#include "WindowContext.h"

#include <memory>
#include <optional>
#include <QWidget>

class FieldsPane;
class FileListModel;
class FindBar;
class MessageChooser;
class MessageLinesView;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class ResellerData;
class SamplesPane;
class TemplateEditor;

// The template workbench: one template file in an editor beside a message it is tried on. Every
// edit runs the rules again on the message, a moment after the typing pauses and on a worker
// thread, through the parsing run's own steps (runTemplateTrial), as a run with this template
// checked would: the message lines as the rules saw them, with the lines the rules matched and
// the values they cut marked, and a table of the fields with the rule and the message line that
// gave each value and, in words, how it came about or why it is "-" or "ERROR". Saving writes the
// file the template list runs, in the form it was read in. A window of its own beside the main
// window, translated like the others; it asks before unsaved changes are lost.
class TemplateWorkbench : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("LanguageKey", "FormTemplateWorkbench")

public:
    // Milliseconds from the last edit to the run it starts.
    static constexpr int kRunDelay = 250;

    // What the workbench reads; all of it outlives the window.
    struct Sources {
        const FileListModel &files;
        const ResellerData &resellers;
    };

    TemplateWorkbench(const WindowContext &context, const Sources &sources);
    ~TemplateWorkbench() override;

    // Reads the template at `path` into the editor. An error is shown; false then.
    bool openTemplate(const QString &path);
    const QString &templatePath() const { return m_path; }
    bool isModified() const;
    // After a change of the interface language: the texts composed here.
    void retranslate();
    // Whether the result of the latest edit or message choice, or the check of the samples
    // against it, is still to come.
    bool trialPending() const;
    // The result shown, if any.
    const std::optional<TrialResult> &trialResult() const { return m_result; }

    // A trial run as the workbench shows it: with the reason of each field, worded beside it.
    struct Trial {
        TrialResult result;
        QStringList reasons;
    };

public Q_SLOTS:
    // Writes the template; false (after showing why) when it could not be written.
    bool SaveBtnClick();
    void FindBtnClick();
    // A rule for the value selected in the message lines, added to the template.
    void AddRuleBtnClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildCommands();
    QWidget *buildTemplatePane();
    QWidget *buildMessagePane();
    void installShortcuts();
    void connectEditor();

    void chooseMessage(const SourceMessage &message);
    void messageLoaded(MessageLoadResult loaded);
    std::optional<LatestTask<Trial>::Job> trialJob() const;
    void showResult(Trial trial);
    // No result, and why, in English: shown in the interface language.
    void showProblemTranslated(const QString &status);
    void showField(const FieldExplanation &field, qsizetype templateLine);
    // The lines of a rule for the selection in the message lines; none when it allows none.
    QStringList suggestedRule() const;
    void editorLineChanged();
    // Esc: closes the find strip when it has the keyboard, else the window.
    void escape();
    void updateTitle();
    // What the colours of the template say, in the interface language.
    QString legendText() const;
    QString translated(const QString &text) const;

    WindowContext m_context;
    Sources m_sources;
    QString m_path;
    TemplateFormat m_format;
    TemplateEditor *m_editor;
    MessageChooser *m_chooser;
    MessageLinesView *m_lines;
    FieldsPane *m_fields;
    SamplesPane *m_samples;
    FindBar *m_findBar;
    QLabel *m_legend;
    QLabel *m_status;
    QPushButton *m_undo;
    QPushButton *m_redo;
    QPushButton *m_addRule;

    std::optional<SourceMessage> m_source;
    std::shared_ptr<const LoadedMessage> m_message;
    std::optional<TrialResult> m_result;
    QStringList m_reasons; // of m_result's fields
    QString m_problem;     // why there is no result, in English
    LatestTask<MessageLoadResult> m_loading;
    LatestTask<Trial> m_trial;
    int m_editorLine = -1;
};
