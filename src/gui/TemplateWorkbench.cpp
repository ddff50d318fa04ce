/*
 * Lets a user edit a template and see at once what it finds in a chosen message. A chosen message
 * is loaded by one task; once it is there, a second task runs the editor's lines on it, and
 * showResult() hands the outcome to the field list, the message lines, the editor's marks and the
 * status line. Edits ask for that run again and also have the samples checked. Either a result or
 * a problem text is on show, and both are kept so that a change of language can write them anew.
 * The cursor in the editor and the choice in the field list follow each other, with m_editorLine
 * stopping repeats.
 */
#include "TemplateWorkbench.h"

#include "common/Prompter.h"
#include "FieldsPane.h"
#include "FieldTableModel.h"
#include "FindBar.h"
#include "lang/LanguageChanger.h"
#include "MessageChooser.h"
#include "MessageLinesView.h"
#include "resellers/ResellerData.h"
#include "rules/RuleSuggestion.h"
#include "rules/TemplateFile.h"
#include "SamplesPane.h"
#include "settings/AppSettings.h"
#include "TemplateEditor.h"
#include "TrialStatus.h"
#include "WidgetFactory.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTextBlock>
#include <QTreeView>
#include <QVBoxLayout>

using WidgetFactory::button;

TemplateWorkbench::TemplateWorkbench(const WindowContext &context, const Sources &sources)
    : m_context(context), m_sources(sources), m_format(TemplateFormat::forNewFile()),
      m_editor(new TemplateEditor(this)),
      m_chooser(new MessageChooser(context, sources.files, this)),
      m_lines(new MessageLinesView(this)), m_fields(new FieldsPane(context.translator, this)),
      m_samples(new SamplesPane(
          context, sources.resellers, [this] { return m_editor->lines(); }, this)),
      m_findBar(new FindBar(context.translator, this)),
      m_legend(WidgetFactory::label("LabelLegend", QString(), this)),
      m_status(WidgetFactory::label("LabelStatus", QString(), this)),
      m_undo(button("UndoBtn", QStringLiteral("Undo"), this)),
      m_redo(button("RedoBtn", QStringLiteral("Redo"), this)),
      m_addRule(button("AddRuleBtn", QStringLiteral("Add rule"), this)),
      m_loading(
          0,
          [this]() -> std::optional<LatestTask<MessageLoadResult>::Job> {
              if (!m_source)
                  return std::nullopt;
              // The job takes its own copy of the source, so choosing another message, which
              // overwrites m_source, does not touch a load that is under way.
              return [message = *m_source] {
                  return message.load();
              };
          },
          [this](MessageLoadResult loaded) { messageLoaded(std::move(loaded)); }, this),
      m_trial(
          kRunDelay, [this] { return trialJob(); },
          [this](Trial trial) { showResult(std::move(trial)); }, this)
{
    setObjectName(QStringLiteral("FormTemplateWorkbench"));
    setWindowTitle(QStringLiteral("Template workbench"));
    // An accepted close deletes the window together with its child widgets, so a pointer to the
    // workbench must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    WidgetFactory::setWindowFont(this);
    resize(1200, 740);

    // Each pane's share of its splitter, and its first size.
    const auto split = [this](Qt::Orientation orientation, const char *name,
                              const QList<std::pair<QWidget *, int>> &panes) {
        auto *splitter = new QSplitter(orientation, this);
        splitter->setObjectName(QString::fromLatin1(name));
        QList<int> sizes;
        for (const auto &[pane, size] : panes) {
            splitter->addWidget(pane);
            splitter->setStretchFactor(splitter->count() - 1, size);
            sizes << size;
        }
        splitter->setSizes(sizes);
        return splitter;
    };
    QSplitter *top = split(Qt::Horizontal, "SplitterTop",
                           {{buildTemplatePane(), 600}, {buildMessagePane(), 600}});
    QSplitter *bottom =
        split(Qt::Horizontal, "SplitterBottom", {{m_fields, 780}, {m_samples, 410}});
    QSplitter *window = split(Qt::Vertical, "SplitterWindow", {{top, 420}, {bottom, 280}});

    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(buildCommands());
    layout->addWidget(window, 1);
    layout->addWidget(m_status);

    connectEditor();
    installShortcuts();
    connect(m_chooser, &MessageChooser::messageChosen, this, &TemplateWorkbench::chooseMessage);
    connect(m_fields, &FieldsPane::fieldChosen, this, &TemplateWorkbench::showField);
    updateTitle();
}

TemplateWorkbench::~TemplateWorkbench() = default;

QWidget *TemplateWorkbench::buildCommands()
{
    auto *strip = new QWidget(this);
    auto *save = button("SaveBtn", QStringLiteral("Save"), strip);
    save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_undo->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_redo->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    // The document reports undo and redo through signals when their state changes, so the buttons
    // have to start out disabled by hand; connectEditor() ties them to those signals.
    m_undo->setEnabled(false);
    m_redo->setEnabled(false);
    auto *find = button("FindBtn", QStringLiteral("Find ..."), strip);
    auto *close = button("CloseBtn", QStringLiteral("Close"), strip);
    close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    save->setToolTip(QStringLiteral("Save the template (Ctrl+S)"));
    m_undo->setToolTip(QStringLiteral("Undo the last change (Ctrl+Z)"));
    m_redo->setToolTip(QStringLiteral("Redo what was undone (Ctrl+Shift+Z)"));
    find->setToolTip(QStringLiteral("Find a text in the template or in the message lines (Ctrl+F; "
                                    "F3 finds the next, Shift+F3 the previous)"));
    close->setToolTip(QStringLiteral("Close the workbench (Esc)"));

    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(save);
    layout->addWidget(m_undo);
    layout->addWidget(m_redo);
    layout->addWidget(find);
    layout->addStretch(1);
    layout->addWidget(close);

    connect(save, &QPushButton::clicked, this, &TemplateWorkbench::SaveBtnClick);
    connect(m_undo, &QPushButton::clicked, m_editor, &QPlainTextEdit::undo);
    connect(m_redo, &QPushButton::clicked, m_editor, &QPlainTextEdit::redo);
    connect(find, &QPushButton::clicked, this, &TemplateWorkbench::FindBtnClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    return strip;
}

QWidget *TemplateWorkbench::buildTemplatePane()
{
    auto *pane = new QWidget(this);
    auto *label = WidgetFactory::label("LabelTemplate", QStringLiteral("Template"), pane);
    label->setBuddy(m_editor);
    m_editor->setObjectName(QStringLiteral("EditTemplate"));
    // What the colours of the template say; written in the interface language.
    auto *legend = m_legend;
    legend->setTextFormat(Qt::RichText);

    auto *titles = new QHBoxLayout;
    titles->addWidget(label);
    titles->addStretch(1);
    titles->addWidget(legend);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(titles);
    layout->addWidget(m_editor, 1);
    layout->addWidget(m_findBar);
    return pane;
}

QWidget *TemplateWorkbench::buildMessagePane()
{
    auto *pane = new QSplitter(Qt::Vertical, this);
    pane->setObjectName(QStringLiteral("SplitterMessage"));
    auto *linesPane = new QWidget(pane);
    auto *label = WidgetFactory::label(
        "LabelMessageLines", QStringLiteral("Message lines as the rules see them"), linesPane);
    label->setBuddy(m_lines);
    m_lines->setObjectName(QStringLiteral("ViewMessageLines"));
    m_addRule->setParent(linesPane);
    m_addRule->setEnabled(false);
    m_addRule->setToolTip(
        QStringLiteral("Add a rule to the template for the value selected in the message lines"));
    auto *titles = new QHBoxLayout;
    titles->addWidget(label, 1);
    titles->addWidget(m_addRule);
    auto *layout = new QVBoxLayout(linesPane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(titles);
    layout->addWidget(m_lines, 1);
    // The button asks the same suggestedRule() that its click uses, so it is enabled just when a
    // click has a rule to insert.
    connect(m_lines, &QPlainTextEdit::selectionChanged, this,
            [this] { m_addRule->setEnabled(!suggestedRule().isEmpty()); });
    connect(m_addRule, &QPushButton::clicked, this, &TemplateWorkbench::AddRuleBtnClick);
    pane->addWidget(m_chooser);
    pane->addWidget(linesPane);
    pane->setStretchFactor(0, 1);
    pane->setStretchFactor(1, 4);
    pane->setSizes({90, 330});
    return pane;
}

void TemplateWorkbench::installShortcuts()
{
    const auto add = [this](const QKeySequence &keys, const auto &action) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
    };
    add(QKeySequence::Save, [this] { SaveBtnClick(); });
    add(QKeySequence::Find, [this] { FindBtnClick(); });
    // F3 repeats the search while the bar is visible. With the bar hidden, or when find() returns
    // false, the bar is started instead, so the key always leads somewhere. Shift+F3 does the same
    // with find(true).
    add(QKeySequence(Qt::Key_F3), [this] {
        if (!m_findBar->isVisible() || !m_findBar->find())
            FindBtnClick();
    });
    add(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] {
        if (!m_findBar->isVisible() || !m_findBar->find(true))
            FindBtnClick();
    });
    // The editor takes these itself while it has the keyboard.
    add(QKeySequence::Undo, [this] { m_editor->undo(); });
    add(QKeySequence::Redo, [this] { m_editor->redo(); });
    add(QKeySequence(Qt::Key_Escape), [this] { escape(); });
}

void TemplateWorkbench::connectEditor()
{
    QTextDocument *text = m_editor->document();
    // Setting the text in openTemplate() comes through here as well as typing. Without a message
    // trialJob() gives no job, so an edit made before one is loaded runs nothing.
    connect(text, &QTextDocument::contentsChanged, this, [this] {
        m_trial.request();
        m_samples->templateChanged();
    });
    connect(text, &QTextDocument::modificationChanged, this, &QWidget::setWindowModified);
    connect(text, &QTextDocument::undoAvailable, m_undo, &QWidget::setEnabled);
    connect(text, &QTextDocument::redoAvailable, m_redo, &QWidget::setEnabled);
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this,
            &TemplateWorkbench::editorLineChanged);
    // Find works in the text that had the keyboard last.
    m_findBar->setTarget(m_editor);
    for (QPlainTextEdit *view :
         {static_cast<QPlainTextEdit *>(m_editor), static_cast<QPlainTextEdit *>(m_lines)}) {
        // The focus test matters because the program moves these cursors too, as when a chosen
        // field is shown in both texts. Without it, such a move would switch the search to a text
        // the user is not in.
        connect(view, &QPlainTextEdit::selectionChanged, this, [this, view] {
            if (view->hasFocus())
                m_findBar->setTarget(view);
        });
        connect(view, &QPlainTextEdit::cursorPositionChanged, this, [this, view] {
            if (view->hasFocus())
                m_findBar->setTarget(view);
        });
    }
}

// Reads the file before anything is changed: if that fails, the error is shown and the path, text
// and samples stay as they were. The format found in the file is kept for SaveBtnClick() to write
// with.
bool TemplateWorkbench::openTemplate(const QString &path)
{
    const TemplateFile file = TemplateFile::read(path);
    if (!file.isValid()) {
        m_context.prompter.showError(file.error());
        return false;
    }
    m_path = path;
    m_format = file.format();
    m_editor->setLines(file.lines());
    // The samples come after setLines(), because their pane gets the template from the editor
    // through the function passed in the constructor and would otherwise check them against the
    // former text.
    m_samples->setTemplate(path);
    updateTitle();
    // This prompt has to be set before chooseFirst(): a message chosen there puts its own status
    // in place, which the prompt would overwrite if it came later.
    showProblemTranslated(QStringLiteral("Choose a message to try the template on."));
    m_chooser->chooseFirst();
    return true;
}

bool TemplateWorkbench::isModified() const
{
    return m_editor->document()->isModified();
}

// Covers the whole chain: a message being loaded, a trial still to come and samples still to be
// checked. One of these can be idle while another has work left, so all three are asked.
bool TemplateWorkbench::trialPending() const
{
    return m_loading.busy() || m_trial.busy() || m_samples->checking();
}

QString TemplateWorkbench::translated(const QString &text) const
{
    return m_context.translator.translate(text);
}

// The title is set before the modified state, since Qt needs the "[*]" in the title to show that
// state. Without a path there is no file name and no "[*]" either.
void TemplateWorkbench::updateTitle()
{
    const QString name = m_path.isEmpty() ? QString() : QFileInfo(m_path).fileName();
    const QString title = translated(QStringLiteral("Template workbench"));
    // "[*]" is where the window shows that there are unsaved changes.
    setWindowTitle(name.isEmpty() ? title : name + QStringLiteral("[*] - ") + title);
    setWindowModified(isModified());
}

// The colours repeat those in the constructor of TemplateHighlighter as text, for example #1b5e20
// on #dcf0dc for the left text. A colour changed there has to be changed here too, or the legend
// no longer matches the editor.
QString TemplateWorkbench::legendText() const
{
    // Translated text goes into rich text, so it is escaped first. Both values are given to a
    // single arg() call, which fills them in one pass: a "%1" within a translation is left as it
    // is.
    const auto piece = [](const QString &text, const char *style) {
        return QStringLiteral("<span style=\"%1\">%2</span>")
            .arg(QLatin1String(style), text.toHtmlEscaped());
    };
    const char *marker = "color:#757575;font-weight:bold";
    return piece(translated(QStringLiteral("left text")), "background:#dcf0dc;color:#1b5e20") +
           u' ' + piece(QStringLiteral("{{"), marker) +
           piece(translated(QStringLiteral("Field")), "color:#0d3c9e;font-weight:bold") +
           piece(QStringLiteral("}}"), marker) + u' ' +
           piece(translated(QStringLiteral("right text")), "background:#fbe3cc;color:#8a3b00") +
           QStringLiteral(" &nbsp; ") +
           piece(translated(QStringLiteral("context line")),
                 "background:#ece2f4;color:#5e2a84;font-style:italic");
}

// The constructor leaves the legend empty, and this is where it gets its text. A result on show is
// not computed again: the stored one is shown once more with its reasons written in the new
// language. Otherwise m_problem, kept untranslated, is translated afresh.
void TemplateWorkbench::retranslate()
{
    updateTitle();
    m_legend->setText(legendText());
    m_fields->retranslate();
    m_samples->retranslate();
    if (m_result)
        showResult({*m_result, FieldTableModel::reasonsOf(*m_result, m_context.translator)});
    else
        m_status->setText(translated(m_problem));
}

void TemplateWorkbench::chooseMessage(const SourceMessage &message)
{
    m_source = message;
    // The former message is dropped before the new one is read. An edit made in the meantime then
    // finds no message and starts no trial, and the samples pane has nothing to keep.
    m_message.reset();
    m_samples->setMessage(nullptr, {});
    // A trial already asked for belongs to the former message; left alone, its result could
    // replace the status set below.
    m_trial.cancel();
    showProblemTranslated(QStringLiteral("Reading the message ..."));
    m_loading.requestNow();
}

// After a failed load m_message stays empty, so later edits start no trial and the error stays in
// view. After a good one the samples pane shares the same constant message, and the trial runs
// without the delay that edits have.
void TemplateWorkbench::messageLoaded(MessageLoadResult loaded)
{
    if (!loaded.ok()) {
        showProblemTranslated(loaded.error().text());
        return;
    }
    m_message = std::make_shared<const LoadedMessage>(loaded.takeMessage());
    m_samples->setMessage(m_message, m_source->caption);
    m_trial.requestNow();
}

std::optional<LatestTask<TemplateWorkbench::Trial>::Job> TemplateWorkbench::trialJob() const
{
    if (!m_message)
        return std::nullopt;
    // The settings are read when the job is made, not while it runs, so one trial works with one
    // set of options throughout.
    const AppSettings &settings = m_context.settings;
    const MessagePipeline::Options options{settings.ShowColumnFrom, settings.ShowColumnDate,
                                           settings.HtmlAsText};
    // A run with this template checked reads it alone: checking a template unchecks the others.
    return [templates = QList<QStringList>{m_editor->lines()}, message = *m_message,
            resellers = m_sources.resellers, options, &translator = m_context.translator] {
        Trial trial{runTemplateTrial(templates, message, resellers, options), {}};
        trial.reasons = FieldTableModel::reasonsOf(trial.result, translator);
        return trial;
    };
}

// Takes the text untranslated, because retranslate() needs the original again. Dropping m_result
// is what makes retranslate() choose this text, and emptying the panes and marks keeps findings of
// an earlier trial from standing beside it.
void TemplateWorkbench::showProblemTranslated(const QString &status)
{
    m_result.reset();
    m_problem = status;
    m_fields->clear();
    m_lines->clearLines();
    m_editor->setLineMarks({});
    m_status->setText(translated(status));
}

void TemplateWorkbench::showResult(Trial trial)
{
    m_result = std::move(trial.result);
    m_reasons = std::move(trial.reasons);
    m_problem.clear();
    const TrialResult &shown = *m_result;
    // The field list is filled first, since the editor's marks below are taken from it. It is
    // given m_result and m_reasons, the stored members, not the trial that was passed in and moved
    // from.
    m_fields->show(shown, m_reasons);
    m_lines->show(shown.lines, shown.fields);
    m_editor->setLineMarks(m_fields->templateMarks());
    m_status->setText(TrialStatus::text(shown, m_context.translator));
    // The field of the rule the cursor is on.
    m_editorLine = -1;
    if (m_editor->hasFocus())
        editorLineChanged();
}

// A field shows its rule in the template and what it found in the message.
void TemplateWorkbench::showField(const FieldExplanation &field, qsizetype templateLine)
{
    // A negative line means there is no line to go to, and a line the cursor is already on is left
    // alone, so the user's place within it is kept.
    if (templateLine >= 0 && templateLine != m_editor->currentLine()) {
        const int line = static_cast<int>(templateLine);
        // showLine() moves the cursor, which would call editorLineChanged() and choose a field in
        // answer to a choice of a field. The signals are held back, so m_editorLine has to be set
        // by hand.
        const QSignalBlocker blocker(m_editor);
        m_editor->showLine(line, 0, static_cast<int>(m_editor->line(line).size()));
        m_editorLine = line;
    }
    m_lines->showField(field);
}

// The cursor on a rule line chooses its field, which shows what the rule found.
void TemplateWorkbench::editorLineChanged()
{
    const int line = m_editor->currentLine();
    // The signal also comes for moves within a line; only a change of line goes on. On a line
    // without a field the pointer is null and the message view stays as it is.
    if (line == m_editorLine)
        return;
    m_editorLine = line;
    if (const FieldExplanation *field = m_fields->chooseTemplateLine(line))
        m_lines->showField(*field);
}

// Returns an empty list unless the selection lies within one line. Document positions are turned
// into an offset in that line: in a block that starts at 40, a selection from 47 to 52 gives
// offset 7 and length 5.
QStringList TemplateWorkbench::suggestedRule() const
{
    const QTextCursor selection = m_lines->textCursor();
    const QTextBlock block = m_lines->document()->findBlock(selection.selectionStart());
    if (!selection.hasSelection() || !block.contains(selection.selectionEnd()))
        return {};
    return RuleSuggestion::forSpan(m_lines->lines(), block.blockNumber(),
                                   selection.selectionStart() - block.position(),
                                   selection.selectionEnd() - selection.selectionStart());
}

// The rule goes after the line of the template's cursor, its field name selected to be typed
// over; one undo takes it away again.
void TemplateWorkbench::AddRuleBtnClick()
{
    const QStringList rule = suggestedRule();
    if (rule.isEmpty())
        return;
    QTextCursor cursor = m_editor->textCursor();
    // The edit block makes the insertion a single undo step. Moving to the end of the line also
    // drops any selection, which insertText() would replace.
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::EndOfBlock);
    const QString text = rule.join(u'\n');
    // An empty document still has one empty block. Leaving out the line break there makes the rule
    // the first line, not the second after an empty one.
    cursor.insertText(m_editor->document()->isEmpty() ? text : u'\n' + text);
    cursor.endEditBlock();
    // After the insertion the cursor is in the last inserted line, so for a rule of two lines the
    // markers are looked for in the second. In "Total: {{Field}}" the "{{" is at 7, so open is 9
    // and close 14, and "Field" is selected.
    const QTextBlock inserted = cursor.block();
    const qsizetype open = inserted.text().indexOf(QStringLiteral("{{")) + 2;
    const qsizetype close = inserted.text().indexOf(QStringLiteral("}}"), open);
    cursor.setPosition(inserted.position() + static_cast<int>(open));
    cursor.setPosition(inserted.position() + static_cast<int>(close), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
    m_editor->setFocus();
}

void TemplateWorkbench::FindBtnClick()
{
    m_findBar->start();
}

// Esc works in two steps: with the keyboard in the find bar it hides the bar and returns the focus
// to the searched text; otherwise it closes the window, which goes through closeEvent() and its
// question.
void TemplateWorkbench::escape()
{
    if (m_findBar->hasFocusInside()) {
        m_findBar->hide();
        if (QPlainTextEdit *target = m_findBar->target())
            target->setFocus();
        return;
    }
    close();
}

// The result tells closeEvent() whether the text was written. After an error the document stays
// modified, so the changes still count as unsaved; after success, clearing that state also clears
// the mark in the title through modificationChanged.
bool TemplateWorkbench::SaveBtnClick()
{
    const QString error =
        TemplateFile::write(m_path, m_editor->lines(), m_format, m_context.translator);
    if (!error.isEmpty()) {
        m_context.prompter.showError(error);
        return false;
    }
    m_editor->document()->setModified(false);
    return true;
}

void TemplateWorkbench::closeEvent(QCloseEvent *event)
{
    if (!isModified()) {
        event->accept();
        return;
    }
    // windowTitle() returns the title with its "[*]" placeholder, which is taken out for the
    // question.
    const Prompter::UnsavedChanges answer = m_context.prompter.askUnsavedChanges(
        windowTitle().remove(QStringLiteral("[*]")),
        translated(QStringLiteral("The template ")) + QLatin1Char('"') + m_path + QLatin1Char('"') +
            translated(QStringLiteral(" has changes that are not saved. Save them?")));
    // The save is tried only when the answer is Save. If it fails, the close is refused just as
    // for Cancel, so the window and the unsaved text remain; any other answer lets the window
    // close without saving.
    if (answer == Prompter::UnsavedChanges::Cancel ||
        (answer == Prompter::UnsavedChanges::Save && !SaveBtnClick())) {
        event->ignore();
        return;
    }
    event->accept();
}
