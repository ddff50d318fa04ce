/*
 * Builds the program's window, joins its pages to one another and carries the window from start-up
 * to closing. The constructor builds the strip and the pages, then fills the language chooser,
 * loads the settings and restores the placement; the remaining preparation waits for the first
 * show event. Pages ask for another tab by signals answered here, and receive the shared objects
 * in a context made from this window's members. A language change runs through one slot, which
 * translates the window and then refreshes the texts composed at run time. Closing asks the
 * template workbenches first, then stops a run and saves the settings.
 */
#include "MainWindow.h"

#include "AboutDialog.h"
#include "BusyIndicators.h"
#include "common/AppInfo.h"
#include "common/Prompter.h"
#include "ExportPage.h"
#include "FileDropTarget.h"
#include "FilesPage.h"
#include "FolderPathDialog.h"
#include "FolderTreeDialog.h"
#include "HelpPage.h"
#include "ImapAccounts.h"
#include "LanguageChooser.h"
#include "MailboxDialog.h"
#include "MessageDialog.h"
#include "ModalDialog.h"
#include "NewTemplateDialog.h"
#include "ParsingPage.h"
#include "settings/SettingsStore.h"
#include "SettingsDialog.h"
#include "TabCaptions.h"
#include "templates/ShippedTemplates.h"
#include "TemplatesPage.h"
#include "TemplateWorkbenches.h"
#include "WidgetFactory.h"
#include "WindowPlacement.h"

#include <functional>
#include <memory>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The size before a stored placement is restored, in pixels.
constexpr int kClientWidth = 896;
constexpr int kClientHeight = 609;

// Lets a hidden widget keep its place in the layout, so that the strip's other controls do not
// jump when the wait label or the progress bar appears and goes.
void keepSpaceWhenHidden(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}
} // namespace

// The settings record starts with defaults so that it is usable while the pages are built;
// loadSettings() replaces its content later.
MainWindow::MainWindow(const Services &services, QWidget *parent)
    : QWidget(parent), m_services(services), m_settings(AppSettings::defaults()),
      m_languages(services.languageFolders), m_pageControl(new QTabWidget(this)),
      m_btnHelp(WidgetFactory::button("BtnHelp", QStringLiteral("Help"), this)),
      m_labelWait(WidgetFactory::label("LabelWait", QStringLiteral("Wait, please."), this)),
      m_progressBar(new QProgressBar(this)), m_comboBoxLang(new QComboBox(this)),
      m_placement(new WindowPlacement(*this))
{
    setObjectName(QStringLiteral("Quorvix_Form1"));
    m_langChanger.setObjectName(QStringLiteral("LangChanger1"));
    m_langChanger.setSeparator(QStringLiteral(","));
    m_langChanger.setLngPostfix(QStringLiteral("_lng"));
    // Qt's style sheets and number formats are no interface texts.
    m_langChanger.setExcludeProperties({QStringLiteral("styleSheet"), QStringLiteral("format")});
    QFont windowFont(QStringLiteral("Arial"));
    windowFont.setPixelSize(14);
    setFont(windowFont);
    resize(kClientWidth, kClientHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_pageControl, 1);
    // The strip comes before the pages because its controls are needed there: BusyIndicators takes
    // the progress bar and the wait label.
    layout->addWidget(buildBottomStrip());
    buildPages();

    AppInfo::ensureFolder(AppInfo::appDataFolder());
    // Filling the chooser can change its current index and so run ComboBoxLangChange(), which uses
    // the pages and writes m_settings.Language. The pages therefore exist already, and the
    // settings are loaded afterwards, so that the stored language wins.
    LanguageChooser::fill(*m_comboBoxLang, m_languages);
    AppInfo::ensureFolder(AppInfo::documentsFolder());
    loadSettings();
    m_templatesPage->loadDefaultTemplateList();
    setWindowTitle(AppInfo::titleText());
    // Connected before the placement is restored, so that the signal is not missed however early
    // it comes.
    connect(m_placement, &WindowPlacement::settled, this, &MainWindow::correctLeftEdge);
    restorePlacement();
    m_filesPage->addStartupArguments(m_services.arguments);
}

// Defined here, where TemplateWorkbenches is a complete type: the unique_ptr to it could not be
// destroyed from the header, which only declares the class.
MainWindow::~MainWindow() = default;

QWidget *MainWindow::buildBottomStrip()
{
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("BottomStrip"));

    QFont waitFont = m_labelWait->font();
    waitFont.setPixelSize(18);
    waitFont.setBold(true);
    m_labelWait->setFont(waitFont);
    m_labelWait->setStyleSheet(QStringLiteral("color: red; background: transparent;"));
    m_labelWait->hide();
    keepSpaceWhenHidden(m_labelWait);

    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedWidth(260);
    keepSpaceWhenHidden(m_progressBar);

    m_comboBoxLang->setObjectName(QStringLiteral("ComboBoxLang"));
    m_comboBoxLang->setIconSize(QSize(18, 12));
    m_comboBoxLang->setMinimumWidth(170);
    m_comboBoxLang->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    // The button for Button1Click(), which writes the language file. It is hidden without keeping
    // its space, so the strip shows no gap.
    auto *button1 = WidgetFactory::button("Button1", QStringLiteral("LNG"), strip);
    button1->hide();
    auto *settingsBtn = WidgetFactory::button("BitBtnSettings", QStringLiteral("Settings"), strip);
    settingsBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    auto *exitBtn = WidgetFactory::button("ExitBtn", QStringLiteral("Close"), strip);
    exitBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    exitBtn->setMinimumWidth(110);

    // Two rows: the wait label spans the first three columns above the chooser and the progress
    // bar. The empty column 4 takes all spare width and pushes "Close" to the right edge. Adding
    // the label, the bar and the chooser also makes the strip their parent.
    auto *layout = new QGridLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_labelWait, 0, 0, 1, 3);
    layout->addWidget(m_comboBoxLang, 1, 0);
    layout->addWidget(button1, 1, 1);
    layout->addWidget(m_progressBar, 1, 2);
    layout->addWidget(settingsBtn, 1, 3);
    layout->setColumnStretch(4, 1);
    layout->addWidget(exitBtn, 1, 5);

    connect(button1, &QPushButton::clicked, this, &MainWindow::Button1Click);
    connect(settingsBtn, &QPushButton::clicked, this, &MainWindow::BitBtnSettingsClick);
    connect(exitBtn, &QPushButton::clicked, this, &MainWindow::ExitBtnClick);
    connect(m_comboBoxLang, &QComboBox::currentIndexChanged, this, &MainWindow::ComboBoxLangChange);
    return strip;
}

// Creates the pages in the order of their dependencies: the parsing page needs the lists of the
// files and templates pages, and the workbenches need the file list. The tabs are added last, in
// the order in which the pages are numbered.
void MainWindow::buildPages()
{
    m_pageControl->setObjectName(QStringLiteral("PageControl1"));
    WidgetFactory::setBold(m_pageControl->tabBar());
    m_pageControl->tabBar()->setMinimumHeight(28);
    m_pageControl->setCornerWidget(m_btnHelp, Qt::TopRightCorner);
    connect(m_btnHelp, &QPushButton::clicked, this, &MainWindow::BtnHelpClick);

    // The pages share the busy indicators, some of whose controls live on the pages: the
    // indicators are bound to those once the pages exist.
    m_busy = new BusyIndicators(m_progressBar, m_labelWait, this);
    m_imap = new ImapAccounts(m_langChanger, this);
    // context() dereferences m_busy and m_imap, so both must have been created before this line.
    const WindowContext context = this->context();
    m_filesPage = new FilesPage(context, m_pageControl);
    m_templatesPage = new TemplatesPage(context, m_pageControl);
    m_parsingPage = new ParsingPage(
        context, {m_grid, m_filesPage->fileList(), m_templatesPage->templateList(), resellerData()},
        m_pageControl);
    connect(m_parsingPage, &ParsingPage::filesPageRequested, this,
            [this] { m_pageControl->setCurrentWidget(m_filesPage); });
    connect(m_parsingPage, &ParsingPage::templatesPageRequested, this,
            [this] { m_pageControl->setCurrentWidget(m_templatesPage); });
    // One signal locks or frees both lists' pages together when a run starts or ends.
    connect(m_busy, &BusyIndicators::operationRunningChanged, this, [this](bool running) {
        m_filesPage->setRunActive(running);
        m_templatesPage->setRunActive(running);
    });
    m_exportPage = new ExportPage(context, m_grid, resellerData(), m_pageControl);
    connect(m_exportPage, &ExportPage::parsingPageRequested, this,
            [this] { m_pageControl->setCurrentWidget(m_parsingPage); });
    m_helpPage = new HelpPage(context, m_pageControl);
    // The label is found by its object name. Renaming it on the files page would still compile,
    // but findChild() would then return null here.
    m_busy->bind(m_filesPage->findChild<QLabel *>(QStringLiteral("LabelPath")),
                 m_parsingPage->startButton(), m_parsingPage->stopButton());
    // A callback instead of a stored value: the templates page gets the state of the moment at
    // which it asks.
    m_templatesPage->setFolderAddQuery([this] { return m_filesPage->folderAddRunning(); });
    m_workbenches = std::make_unique<TemplateWorkbenches>(
        context, TemplateWorkbench::Sources{m_filesPage->fileList(), resellerData()});
    connect(m_templatesPage, &TemplatesPage::templateEditRequested, this,
            [this](const QString &path) { m_workbenches->open(path); });
    new FileDropTarget(this, *m_filesPage, m_grid, context);

    const QStyle *s = style();
    m_pageControl->addTab(m_filesPage, s->standardIcon(QStyle::SP_FileIcon),
                          QStringLiteral("1 - FILES"));
    m_pageControl->addTab(m_templatesPage, s->standardIcon(QStyle::SP_FileDialogListView),
                          QStringLiteral("2 - TEMPLATEs"));
    m_pageControl->addTab(m_parsingPage, s->standardIcon(QStyle::SP_MediaPlay),
                          QStringLiteral("3 - PARSING"));
    m_pageControl->addTab(m_exportPage, s->standardIcon(QStyle::SP_DialogSaveButton),
                          QStringLiteral("4 - EXPORT"));
    // The help page gets the last index, 4, after the work pages 0 to 3. The handler below relies
    // on this when it takes help - 1 as the last work page.
    const int help = m_pageControl->addTab(m_helpPage, QStringLiteral("Help"));
    m_pageControl->setTabVisible(help, false);
    // Cycling through the tabs with the keyboard passes the hidden page by: only "Help" shows it.
    connect(m_pageControl, &QTabWidget::currentChanged, this, [this, help](int index) {
        // Arriving at help from page 0 means going backwards, so the last work page follows; from
        // elsewhere it is page 0. Going forwards from page 3 reaches 4 and continues to 0; going
        // backwards from 0 reaches 4 and continues to 3.
        if (index == help && !m_openingHelp)
            m_pageControl->setCurrentIndex(m_previousPage == 0 ? help - 1 : 0);
        // Read from the control, not from `index`: the redirection above has already changed the
        // page and run this handler again inside the call, so `index` may still name the help
        // page.
        m_previousPage = m_pageControl->currentIndex();
    });
    TabCaptions::follow(m_pageControl);
    installShortcuts();
}

void MainWindow::installShortcuts()
{
    // A QShortcut's default context is the window, so these keys work whichever child has the
    // focus.
    const auto add = [this](const QKeySequence &keys, const auto &action) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_Tab), [this] { cyclePages(1); });
    add(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { cyclePages(1); });
    // With Shift held, Qt reports the Tab key as Backtab, hence this key and not Key_Tab.
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [this] { cyclePages(-1); });
    add(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { cyclePages(-1); });
    const QList<QWidget *> pages = {m_filesPage, m_templatesPage, m_parsingPage, m_exportPage};
    // The digit keys have consecutive codes: page 0 gets Ctrl+1 and page 3 gets Ctrl+4. The list
    // must keep the order of the tabs for the numbers in their captions to match.
    for (int page = 0; page < pages.size(); ++page) {
        QWidget *target = pages[page];
        add(QKeySequence(Qt::CTRL | (Qt::Key_1 + page)),
            [this, target] { m_pageControl->setCurrentWidget(target); });
    }
    // F5 goes through the button, so a disabled start button also blocks the key: click() does
    // nothing on a disabled button.
    add(QKeySequence(Qt::Key_F5), [this] {
        m_pageControl->setCurrentWidget(m_parsingPage);
        m_parsingPage->startButton()->click();
    });
    // Only during a run, so that Esc still cancels an edit in a list.
    auto *stop = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    stop->setEnabled(false);
    connect(stop, &QShortcut::activated, m_parsingPage->stopButton(), &QPushButton::click);
    connect(m_busy, &BusyIndicators::operationRunningChanged, stop, &QShortcut::setEnabled);
}

// Moves by `step` with wrap-around. Adding count keeps the dividend from going negative: from page
// 0 with step -1 and five tabs, (0 - 1 + 5) % 5 gives 4, the help page, from which the
// currentChanged handler moves on to 3.
void MainWindow::cyclePages(int step)
{
    // The hidden help page is passed by as the page control's own cycling does.
    const int count = m_pageControl->count();
    m_pageControl->setCurrentIndex((m_pageControl->currentIndex() + step + count) % count);
}

// Falls back to the window's own empty tables, so callers get a valid reference without testing
// for null.
const ResellerData &MainWindow::resellerData() const
{
    return m_services.resellers ? *m_services.resellers : m_noResellers;
}

WindowContext MainWindow::context()
{
    return {m_settings, m_services.prompter, m_langChanger, *m_busy, m_languages, *m_imap};
}

// Replaces the whole record by what the machine-wide and the user's settings give. Values of the
// wrong type do not stop the start; the user gets one message for each, with its name in quotes.
void MainWindow::loadSettings()
{
    const SettingsStore::LoadResult loaded =
        SettingsStore::load(m_services.machineSettings, m_services.userSettings);
    m_settings = loaded.settings;
    for (const QString &name : loaded.wrongTypeValues) {
        m_services.prompter.showMessage(
            m_langChanger.translate(QStringLiteral("The stored setting")) + QStringLiteral(" \"") +
            name + QStringLiteral("\" ") +
            m_langChanger.translate(
                QStringLiteral("has a value of the wrong type; its default is used.")));
    }
}

// State 1 stands for minimized and 2 for maximized, as recordPlacement() writes them. A window
// closed while minimized comes back in its normal state, so that the program does not start out of
// sight.
void MainWindow::restorePlacement()
{
    if (m_settings.WindowState == 1)
        m_settings.WindowState = 0;
    m_placement->restore(QRect(m_settings.WindowLeft, m_settings.WindowTop, m_settings.WindowWidth,
                               m_settings.WindowHeight),
                         m_settings.WindowState == 2);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        // Set before the preparation, which raises and activates the window: a further show event
        // during or after it must not run it again.
        m_shown = true;
        prepareFirstShow();
    }
}

// The language comes first, so that what follows already uses it. The count labels are set here as
// well because applyStoredLanguage() can return early, when there is no language to choose,
// without touching them.
void MainWindow::prepareFirstShow()
{
    applyStoredLanguage();
    m_exportPage->restoreFromSettings();
    m_busy->clearPath();
    m_busy->hideWait();
    m_pageControl->setCurrentWidget(m_filesPage);
    m_filesPage->updateCountLabel();
    m_parsingPage->updateCountLabel();
    m_busy->hideProgress();
    m_templatesPage->showDefaultListSetting();
    raise();
    activateWindow();
}

// Takes the frame's left edge, not the client area's. On a desktop 1920 pixels wide, a window
// restored at 2500, for example from a monitor now gone, is moved.
void MainWindow::correctLeftEdge()
{
    const QScreen *screen = this->screen();
    if (screen && frameGeometry().left() > screen->virtualGeometry().width())
        Resetposition1Click();
}

// Keeps the size and changes the position. Calling show() again does not repeat the first-show
// preparation, since m_shown is already set.
void MainWindow::Resetposition1Click()
{
    m_placement->setOuter(QRect(QPoint(0, 0), size()));
    show();
}

// The workbenches are asked before anything else happens: when the user refuses, a running parse
// goes on and nothing has been saved. m_closed makes the question and the saving happen once, even
// if another close event follows an accepted one.
void MainWindow::closeEvent(QCloseEvent *event)
{
    // A template with unsaved changes keeps the program open when the user says so.
    if (!m_closed && !m_workbenches->closeAll()) {
        event->ignore();
        return;
    }
    // A parsing run closed with its window ends before its next file.
    if (m_busy->operationRunning())
        m_busy->requestStop();
    if (!m_closed) {
        m_closed = true;
        saveOnClose();
    }
    event->accept();
}

void MainWindow::recordPlacement()
{
    const QRect outer = m_placement->outer();
    m_settings.WindowLeft = outer.left();
    m_settings.WindowTop = outer.top();
    m_settings.WindowWidth = outer.width();
    m_settings.WindowHeight = outer.height();
    // Minimized is tested first: a maximized window that was then minimized is stored as 1 and
    // comes back in its normal state.
    m_settings.WindowState = isMinimized() ? 1 : isMaximized() ? 2 : 0;
}

// Collects what is held outside the settings record, the placement and the file name history,
// before writing it to the user's settings. A failed save is reported but does not keep the window
// open, since closeEvent() accepts afterwards.
void MainWindow::saveOnClose()
{
    recordPlacement();
    m_templatesPage->saveDefaultTemplateList();
    m_settings.FileNameList = m_exportPage->fileNameHistory();
    if (!SettingsStore::save(m_settings, m_services.userSettings)) {
        m_services.prompter.showMessage(
            m_langChanger.translate(QStringLiteral("Error saving settings!")));
    }
}

void MainWindow::ExitBtnClick()
{
    close();
}

void MainWindow::BtnHelpClick()
{
    // The page change emits currentChanged within the call, and its handler lets the help page
    // stay only while this flag is set. It is cleared at once, so that later cycling skips the
    // page again.
    m_openingHelp = true;
    m_pageControl->setCurrentWidget(m_helpPage);
    m_openingHelp = false;
}

// An empty string means success, so results can be passed on without a test.
void MainWindow::showError(const QString &error)
{
    if (!error.isEmpty())
        m_services.prompter.showError(error);
}

void MainWindow::applyStoredLanguage()
{
    QStringList names;
    for (int i = 0; i < m_comboBoxLang->count(); ++i)
        names << m_comboBoxLang->itemText(i);
    const int choice = LanguageCatalog::initialChoice(names, m_settings.Language);
    if (choice < 0)
        return;
    {
        // Without the blocker a changed index would run ComboBoxLangChange() through the signal,
        // and an unchanged one would not run it at all. Blocking the signal and calling the slot
        // directly applies the language exactly once in both cases.
        const QSignalBlocker blocker(m_comboBoxLang);
        m_comboBoxLang->setCurrentIndex(choice);
    }
    ComboBoxLangChange();
}

// Applies the chosen entry: its text is the language name kept in the settings, its data the
// language file. The name is recorded before the file is read, so it stays chosen even if the file
// fails. An error ends the change before the captions and composed texts are touched.
void MainWindow::ComboBoxLangChange()
{
    const int index = m_comboBoxLang->currentIndex();
    if (index < 0)
        return;
    m_settings.Language = m_comboBoxLang->itemText(index);
    QString error = m_langChanger.setLangFile(m_comboBoxLang->itemData(index).toString());
    if (error.isEmpty())
        error = m_langChanger.windows().translateWindow(this);
    if (!error.isEmpty()) {
        showError(error);
        return;
    }
    // Column captions belong to the lists' models, not to the widgets, so they are translated
    // separately.
    for (const QTableView *view : {m_filesPage->listView(), m_templatesPage->listView()})
        m_langChanger.windows().translateColumnCaptions(*view->model());
    // The texts composed at run time.
    m_filesPage->updateCountLabel();
    m_parsingPage->retranslate();
    m_exportPage->retranslate();
    m_workbenches->retranslate();
}

void MainWindow::BitBtnSettingsClick()
{
    SettingsDialog dialog(m_settings, this);
    ModalDialog::exec(dialog, context());
}

void MainWindow::translateDialog(QWidget &dialog)
{
    ModalDialog::translate(dialog, context());
}

// An empty folder list gives an empty string from value(0) and leads to the application-data
// folder. The file name is appended directly, so an entry of languageFolders must end with a
// slash: "C:/App/" gives "C:/App/Native.lng".
QString MainWindow::nativeLanguageFile() const
{
    QString folder = m_services.languageFolders.value(0);
    if (folder.isEmpty() || !QFileInfo(folder).isWritable())
        folder = AppInfo::appDataFolder() + QLatin1Char('/');
    return folder + QStringLiteral("Native.lng");
}

// Writes the interface texts of this window and then of the windows listed below to one file. A
// new secondary window needs an entry in the list for its texts to be included.
void MainWindow::Button1Click()
{
    const QString target = nativeLanguageFile();
    QString error = m_langChanger.saveProperties(this, SavedPropertyKind::Texts, target);
    // The other windows, each created for its turn with its design texts and destroyed after it.
    const std::function<std::unique_ptr<QWidget>()> windows[] = {
        [this] { return std::make_unique<FolderTreeDialog>(this); },
        [this] {
            return std::make_unique<AboutDialog>(AppInfo::versionText(), m_settings.Language, this);
        },
        [this] { return std::make_unique<MessageDialog>(m_langChanger, this); },
        [this] { return std::make_unique<FolderPathDialog>(m_services.prompter, this); },
        [this] { return std::make_unique<SettingsDialog>(m_settings, this); },
        [this] { return std::make_unique<MailboxDialog>(*m_imap, m_services.prompter, this); },
        [this]() -> std::unique_ptr<QWidget> { return m_workbenches->forGenerator(); },
        [this] {
            return std::make_unique<NewTemplateDialog>(ShippedTemplates::list(), m_langChanger,
                                                       this);
        },
    };
    // After the first error no further window is created, and that error is the one shown. The
    // temporary pointer keeps each window alive until saveProperties() has returned.
    for (const auto &create : windows) {
        if (error.isEmpty())
            error = m_langChanger.saveProperties(create().get(), SavedPropertyKind::Texts, target);
    }
    showError(error);
}
