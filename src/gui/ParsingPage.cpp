/*
 * Turns a click on START into one parsing run over the listed files and checked templates, with
 * the result grid as its target. StartBtnClick() first asks refused(), then keeps the busy
 * indicators open around runParsing(), which gathers the request and hands it to the run. The grid
 * reports back through its signals: new columns get their widths and captions, and rows added
 * outside a run update the count. Both the click handler and the rowsInserted handler rely on
 * operationRunning() to tell whether a run is under way.
 */
#include "ParsingPage.h"

#include "BusyIndicators.h"
#include "common/Prompter.h"
#include "grid/ResultGrid.h"
#include "ImapAccounts.h"
#include "input/FileListModel.h"
#include "lang/LanguageChanger.h"
#include "parsing/ParsingNotes.h"
#include "parsing/ParsingRun.h"
#include "parsing/ResultGridFiller.h"
#include "parsing/StartRefusal.h"
#include "ReportView.h"
#include "settings/AppSettings.h"
#include "templates/TemplateListModel.h"
#include "WidgetFactory.h"
#include "WindowParsingObserver.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QThread>

ParsingPage::ParsingPage(const WindowContext &context, const Sources &sources, QWidget *parent)
    : QWidget(parent), m_context(context), m_sources(sources),
      m_labelFilesPars(WidgetFactory::label("LabelFilesPars", QStringLiteral("Files: 0"), this)),
      m_startBtn(WidgetFactory::button("StartBtn", QStringLiteral("START"), this)),
      m_stopBtn(WidgetFactory::button("StopBtn", QStringLiteral("STOP"), this)),
      m_resultView(new QTableView(this))
{
    setObjectName(QStringLiteral("TabResult"));

    auto *labelTitle =
        WidgetFactory::label("LabelParsRes", QStringLiteral("Parsing result."), this);
    WidgetFactory::setBold(m_startBtn);
    m_startBtn->setMinimumWidth(140);
    m_stopBtn->setMinimumWidth(100);
    // The page only hands STOP out through stopButton(); nothing in this class shows or enables it
    // again.
    m_stopBtn->hide();
    m_stopBtn->setEnabled(false);

    ResultGrid &grid = m_sources.grid;
    m_resultView->setObjectName(QStringLiteral("ListViewResult"));
    m_resultView->setModel(&grid);
    ReportView::configure(m_resultView, ReportView::Selection::Multiple);
    // Has to follow configure(), which lets the last column fill the view: a stretched last column
    // would ignore the width that applyColumnWidths() gives it.
    m_resultView->horizontalHeader()->setStretchLastSection(false);

    auto *left = new QHBoxLayout;
    left->addWidget(labelTitle);
    left->addSpacing(24);
    left->addWidget(m_labelFilesPars);
    left->addStretch(1);
    auto *right = new QHBoxLayout;
    right->addWidget(m_stopBtn);
    right->addStretch(1);

    auto *layout = new QGridLayout(this);
    layout->addLayout(left, 0, 0);
    layout->addWidget(m_startBtn, 0, 1);
    layout->addLayout(right, 0, 2);
    layout->addWidget(m_resultView, 1, 0, 1, 3);
    // Columns 0 and 2 share the spare width equally, which keeps START between them near the
    // middle.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(1, 1);

    connect(m_startBtn, &QPushButton::clicked, this, &ParsingPage::StartBtnClick);
    connect(m_stopBtn, &QPushButton::clicked, this, &ParsingPage::StopBtnClick);
    // Connected after setModel(), because Qt calls slots in the order of connection: the header
    // then already has the new sections when resizeSection() is called for them.
    connect(&grid, &ResultGrid::columnsInserted, this,
            [this](const QModelIndex &, int first, int last) { prepareColumns(first, last); });
    // A reset that leaves no columns gives the range 0 to -1, for which both loops do nothing.
    connect(&grid, &ResultGrid::modelReset, this,
            [this] { prepareColumns(0, m_sources.grid.columnCount() - 1); });
    // Rows that a dropped two-column list appends are counted at once; a run counts its rows
    // when it ends.
    connect(&grid, &ResultGrid::rowsInserted, this, [this] {
        // During a run the label stays at the 0 that StartBtnClick() wrote, rather than being
        // rewritten for each batch of rows.
        if (!m_context.busy.operationRunning())
            updateCountLabel();
    });
}

void ParsingPage::retranslate()
{
    updateCountLabel();
    translateColumnCaptions(0, m_sources.grid.columnCount() - 1);
}

void ParsingPage::prepareColumns(int first, int last)
{
    applyColumnWidths(first, last);
    translateColumnCaptions(first, last);
}

// Only the titles listed by fixedTitles() go through the translator; any other title is shown as
// it stands. This needs title() to go on returning the untranslated text after setHeaderData(), or
// the lookup would fail at the next language change.
void ParsingPage::translateColumnCaptions(int first, int last)
{
    ResultGrid &grid = m_sources.grid;
    const QStringList fixed = ResultGridFiller::fixedTitles();
    for (int column = first; column <= last; ++column) {
        const QString title = grid.title(column);
        grid.setHeaderData(column, Qt::Horizontal,
                           fixed.contains(title) ? m_context.translator.translate(title) : title,
                           Qt::EditRole);
    }
}

void ParsingPage::applyColumnWidths(int first, int last)
{
    QHeaderView *header = m_resultView->horizontalHeader();
    for (int column = first; column <= last; ++column)
        header->resizeSection(column, m_sources.grid.width(column));
}

void ParsingPage::setCountLabel(int rows)
{
    m_labelFilesPars->setText(m_context.translator.translate(QStringLiteral("Files")) +
                              QStringLiteral(": ") + QString::number(rows));
}

void ParsingPage::updateCountLabel()
{
    setCountLabel(m_sources.grid.rowCount());
}

// Builds a list of its own, one item for each row, so a run does not walk the model while it
// works.
QList<ParsingFile> ParsingPage::filesOf(const FileListModel &files)
{
    QList<ParsingFile> result;
    result.reserve(files.count());
    for (int row = 0; row < files.count(); ++row) {
        const FileEntry &entry = files.entry(row);
        result.append({entry.fullPath(), entry.name});
    }
    return result;
}

// The message comes before the signal, so the user reads the reason before the page changes. An
// empty file list leads to the files page; every other reason leads to the templates page.
bool ParsingPage::refused()
{
    const TemplateListModel &templates = m_sources.templates;
    const StartRefusal::Reason reason = StartRefusal::check(
        m_sources.files.count(), templates.count(), templates.checkedPaths().size());
    if (reason == StartRefusal::Reason::None)
        return false;
    m_context.prompter.showMessage(StartRefusal::text(reason, m_context.translator));
    if (reason == StartRefusal::Reason::EmptyFileList)
        Q_EMIT filesPageRequested();
    else
        Q_EMIT templatesPageRequested();
    return true;
}

void ParsingPage::StartBtnClick()
{
    // Input handled while a long operation runs may click here again: one operation at a time.
    if (m_context.busy.operationRunning() || refused())
        return;
    BusyIndicators &busy = m_context.busy;
    // The operation opens before anything can fill the grid, since the rowsInserted handler and
    // the test above both depend on it.
    busy.beginOperation();
    busy.runStarted();
    setCountLabel(0);
    const ParsingOutcome outcome = runParsing();
    busy.hideProgress();
    busy.runFinished();
    busy.endOperation();
    // Needed because the rowsInserted handler skipped the rows that the run added.
    updateCountLabel();
    // Shown over the finished grid.
    ParsingNotes::showClosingNote(m_context.prompter, m_context.translator, outcome);
}

ParsingOutcome ParsingPage::runParsing()
{
    const AppSettings &settings = m_context.settings;
    ParsingRun::Request request;
    // Files, templates and options are all collected before the run starts, so they describe the
    // moment of the click.
    request.files = filesOf(m_sources.files);
    request.templates = m_sources.templates.checkedPaths();
    request.options = {settings.ShowColumnFrom, settings.ShowColumnDate,
                       QThread::idealThreadCount(), settings.HtmlAsText};
    // The observer and the sources are declared before the run that uses them; locals are
    // destroyed in reverse order, so both outlive it.
    WindowParsingObserver observer(m_context.busy, m_sources.grid);
    const std::unique_ptr<ImapSources> sources = m_context.imap.sources(m_context.prompter);
    ParsingRun run({m_context.prompter, m_context.translator, m_sources.resellers, observer},
                   *sources);
    // The outcome is held in a variable because the sources must still be reported to the accounts
    // after the run and before returning.
    const ParsingOutcome outcome = run.run(request, m_sources.grid);
    // What the run reached of its IMAP folders is saved once this grid's export succeeded.
    m_context.imap.runFinished(*sources);
    return outcome;
}

// Only asks for the stop. Restoring the indicators and the count remains the work of
// StartBtnClick() once runParsing() returns.
void ParsingPage::StopBtnClick()
{
    m_context.busy.requestStop();
}
