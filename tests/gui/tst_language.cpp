/*
 * Drives the real main window under Qt Test and checks how its interface language is chosen,
 * applied, switched, generated into a file and read from a read-only folder. Before each test,
 * init() resets the in-memory settings, the scripted prompter, the recorded links and the
 * temporary language folder that are shared as members. A test first stores the settings it needs
 * and then calls open(), which fills the folder from the shipped files and shows a window on it;
 * settings stored later would miss the first show. Dialogs are driven through withModalDialog(),
 * whose first callable opens the dialog and whose second one inspects and closes it. Under root,
 * the read-only test starts this same program again as another user and judges it by its exit code
 * and output.
 */
#include "common/AppInfo.h"
#include "lang/LanguageFile.h"
#include "MainWindow.h"
#include "MemorySettingsBackend.h"
#include "MessageDialog.h"
#include "ModalDialog.h"
#include "QtPrompter.h"
#include "ScriptedPrompter.h"
#include "TemplateWorkbench.h"
#include "TemplateWorkbenches.h"
#include "TestEnvironment.h"

#include <functional>
#include <memory>
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The folder of a read-only install that the test hands to itself run as another user.
constexpr char kReadOnlyFolder[] = "QUORVIX_TEST_READONLY_LANGUAGES";
// Serves as both user and group id of the child's home. The setpriv arguments spell out the same
// number, so the two must change together.
constexpr uid_t kNobody = 65534;

// Reads raw bytes without text conversion, so a comparison also notices changed line ends or a
// changed byte order mark. A file that cannot be opened gives an empty array, just as an empty
// file does.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Records the links that the program hands to the desktop.
class LinkRecorder : public QObject {
    Q_OBJECT

public:
    // Kept in the order of opening, which links() relies on when it tells web links from mail
    // links by index.
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices calls this by name, so it has to remain a slot that takes one QUrl and is
    // called as the string in initTestCase() says.
    void open(const QUrl &url) { opened << url; }
};

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. Helpers are therefore declared outside the slots section, or they would
// be run as tests too.
class TestLanguage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void chooserListsLanguageFilesWithFlags();
    void storedLanguageAppliedAtFirstShow_data();
    void storedLanguageAppliedAtFirstShow();
    void noLanguageFileKeepsDesignTexts();
    void switchingToRussianAndBack();
    void settingsDialogOpensTranslated();
    void settingsDialogOkAndCancel_data();
    void settingsDialogOkAndCancel();
    void aboutBoxOpensTranslatedWithVersion();
    void links_data();
    void links();
    void messageWindowShowsItsIcon_data();
    void messageWindowShowsItsIcon();
    void windowFontByPath();
    void messageBoxesSpeakTheLanguage();
    void generatorWritesEveryWindow();
    void shippedFilesAreCompleteAndNormalised();
    void mnemonicsAreUniqueOnEveryPage_data();
    void mnemonicsAreUniqueOnEveryPage();
    void mnemonicsAreUniqueInTheWorkbench_data();
    void mnemonicsAreUniqueInTheWorkbench();
    void mnemonicPressesItsButton();
    void readOnlyInstallStartsSilently();

private:
    // `languages` are file names without their extension. An empty list gives a window whose
    // folder holds no language file. The result is null when the window was not exposed, so
    // callers verify it before use.
    std::unique_ptr<MainWindow> open(const QStringList &languages = {"English", "Russian"});
    // The window with the language files of `folder`.
    std::unique_ptr<MainWindow> openWith(const QString &folder);
    // Checks the window on a read-only language folder, in this process.
    void checkReadOnlyInstall(const QString &folder);
    // Searches the descendants at any depth by object name and type, and gives null when nothing
    // matches. The object names of the controls are thus part of what these tests depend on.
    template <typename T> static T *control(QObject &window, const char *name)
    {
        return window.findChild<T *>(QString::fromLatin1(name));
    }
    static QString header(MainWindow &window, const char *view, int column);
    // Fails the test when a control of `window` that can be pressed with Alt has no letter of its
    // own; `where` names the window or page.
    static void checkMnemonics(QWidget &window, const QString &where);

    // Machine-wide settings: a language stored here applies when the user's settings name none, as
    // the row "machine-wide Russian" checks.
    MemorySettingsBackend m_machine;
    MemorySettingsBackend m_user;
    ScriptedPrompter m_prompter;
    std::unique_ptr<QTemporaryDir> m_folder; // the language folder of the window under test
    LinkRecorder m_links;
};

void TestLanguage::initTestCase()
{
    // URL handlers are global to the process and stay registered, so one call before the first
    // test is enough. The recorder is a member of the test object and so is still there for each
    // test. With the handlers in place, a clicked link starts no browser or mail program.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_links, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &m_links, "open");
}

// Qt Test calls this before each test and also before each data row, so a language stored for one
// row cannot leak into the next.
void TestLanguage::init()
{
    m_machine = MemorySettingsBackend();
    m_user = MemorySettingsBackend();
    m_prompter = ScriptedPrompter();
    // Replacing the pointer destroys the previous QTemporaryDir, which deletes its folder, so a
    // generated Native.lng does not survive into the next test.
    m_folder = std::make_unique<QTemporaryDir>();
    m_links.opened.clear();
}

// Works on copies in the temporary folder because the window may write there: the generator
// creates Native.lng next to them, and the shipped files must stay as they are.
std::unique_ptr<MainWindow> TestLanguage::open(const QStringList &languages)
{
    const QString shipped = TestEnvironment::sourceDir() + QStringLiteral("/data/");
    for (const QString &language : languages) {
        const QString name = language + QStringLiteral(".lng");
        // QFile::copy fails when no shipped file has this name. Opening the target for writing
        // then creates it with no content, which is enough for a language that only has to be
        // listed.
        if (!QFile::copy(shipped + name, m_folder->filePath(name)))
            QFile(m_folder->filePath(name)).open(QIODevice::WriteOnly); // an empty language
    }
    return openWith(m_folder->path());
}

std::unique_ptr<MainWindow> TestLanguage::openWith(const QString &folder)
{
    auto window = std::make_unique<MainWindow>(
        MainWindow::Services{m_machine, m_user, m_prompter, {}, {folder + QLatin1Char('/')}});
    window->show();
    // Waiting also runs the event loop, so the events of the first show are handled before a test
    // reads any text.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

// Asks the view's model for the caption, so the column need not be scrolled into sight or painted.
QString TestLanguage::header(MainWindow &window, const char *view, int column)
{
    return control<QTableView>(window, view)
        ->model()
        ->headerData(column, Qt::Horizontal)
        .toString();
}

void TestLanguage::chooserListsLanguageFilesWithFlags()
{
    auto window = open({"English", "Russian", "Native"});
    QVERIFY(window);
    auto *chooser = control<QComboBox>(*window, "ComboBoxLang");
    // The languages are passed as English, Russian, Native but expected as English, Native,
    // Russian: the chooser sorts by name and does not keep the order of creation.
    QCOMPARE(chooser->count(), 3);
    QCOMPARE(chooser->itemText(0), QStringLiteral("English"));
    QCOMPARE(chooser->itemText(1), QStringLiteral("Native"));
    QCOMPARE(chooser->itemText(2), QStringLiteral("Russian"));
    QVERIFY(!chooser->itemIcon(0).isNull());
    // value(0) gives an invalid size when the icon has none, so a missing flag fails the
    // comparison instead of reading past the end of the list.
    QCOMPARE(chooser->itemIcon(0).availableSizes().value(0), QSize(18, 12));
    // A language without a flag is still listed, only with a null icon.
    QVERIFY(chooser->itemIcon(1).isNull());
    QVERIFY(!chooser->itemIcon(2).isNull());
}

// An empty "machine" or "user" column means that nothing is stored there. "chosen" is the language
// expected in both the chooser and the settings, and "addButton" is a text that shows which file
// was really applied.
void TestLanguage::storedLanguageAppliedAtFirstShow_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("addButton");
    QTest::newRow("stored Russian") << ""
                                    << "Russian"
                                    << "Russian"
                                    << "&Добавить файлы...";
    QTest::newRow("machine-wide Russian") << "Russian"
                                          << ""
                                          << "Russian"
                                          << "&Добавить файлы...";
    QTest::newRow("missing language falls back to English") << ""
                                                            << "Klingon"
                                                            << "English"
                                                            << "&Add Files ...";
    // Names are compared exactly: "russian" does not match the file Russian.lng and is treated
    // like a language that does not exist, so English is chosen.
    QTest::newRow("letter case counts") << ""
                                        << "russian"
                                        << "English"
                                        << "&Add Files ...";
}

void TestLanguage::storedLanguageAppliedAtFirstShow()
{
    QFETCH(QString, machine);
    QFETCH(QString, user);
    QFETCH(QString, chosen);
    QFETCH(QString, addButton);
    // Stores the key only when the row names a language, so that an empty column tests an absent
    // key and not an empty value.
    if (!machine.isEmpty())
        m_machine.set(QStringLiteral("Language"), machine);
    if (!user.isEmpty())
        m_user.set(QStringLiteral("Language"), user);
    auto window = open();
    QVERIFY(window);
    QCOMPARE(control<QComboBox>(*window, "ComboBoxLang")->currentText(), chosen);
    // The settings hold the language in use, not the one that was asked for: after a fallback the
    // stored name has been replaced by "English".
    QCOMPARE(window->settings().Language, chosen);
    QCOMPARE(control<QPushButton>(*window, "AddBtn")->text(), addButton);
    // Falling back to English happens silently, without a message to the user.
    QVERIFY(m_prompter.prompts().isEmpty());
}

// With no file to choose from, the stored choice is kept and not replaced by English. The button
// then shows its design text "Add Files ...", without the ampersand that the English file adds,
// which tells this case from a loaded English file.
void TestLanguage::noLanguageFileKeepsDesignTexts()
{
    m_user.set(QStringLiteral("Language"), QStringLiteral("Russian"));
    auto window = open({});
    QVERIFY(window);
    auto *chooser = control<QComboBox>(*window, "ComboBoxLang");
    QCOMPARE(chooser->count(), 0);
    QCOMPARE(chooser->currentIndex(), -1);
    QCOMPARE(window->settings().Language, QStringLiteral("Russian"));
    QCOMPARE(control<QPushButton>(*window, "AddBtn")->text(), QStringLiteral("Add Files ..."));
    // A text without a translation comes back unchanged.
    QCOMPARE(window->langChanger().translate(QStringLiteral("Files")), QStringLiteral("Files"));
}

void TestLanguage::switchingToRussianAndBack()
{
    auto window = open();
    QVERIFY(window);
    auto *chooser = control<QComboBox>(*window, "ComboBoxLang");
    auto *pages = control<QTabWidget>(*window, "PageControl1");
    QCOMPARE(chooser->currentText(), QStringLiteral("English"));
    // These columns are created at run time and before the switch, so the check of the result
    // header below proves that a language change also reaches columns that are not part of the
    // design. "From" is column 1 and becomes "От".
    window->resultGrid().addColumn(QStringLiteral("File Name"), 100);
    window->resultGrid().addColumn(QStringLiteral("From"), 80);

    // Changing the index is what switches the language, through the chooser's own signal, as when
    // the user picks an entry.
    chooser->setCurrentIndex(chooser->findText(QStringLiteral("Russian")));
    QCOMPARE(window->settings().Language, QStringLiteral("Russian"));
    QCOMPARE(control<QPushButton>(*window, "AddBtn")->text(), QStringLiteral("&Добавить файлы..."));
    QCOMPARE(control<QPushButton>(*window, "ExitBtn")->text(), QStringLiteral("&Закрыть"));
    QCOMPARE(control<QLabel>(*window, "LabelWait")->text(),
             QStringLiteral("Подождите, пожалуйста."));
    QCOMPARE(pages->tabText(0), QStringLiteral("1 - ФАЙЛЫ"));
    // The help page's caption is translated, and its hidden tab shows none.
    QCOMPARE(pages->widget(4)->windowTitle(), QStringLiteral("Справка"));
    QCOMPARE(pages->tabText(4), QString());
    QCOMPARE(pages->tabToolTip(3), QStringLiteral("Задайте параметры экспорта"));
    QCOMPARE(header(*window, "ListView1", 0), QStringLiteral("Имя файла"));
    QCOMPARE(header(*window, "ListView1", 1), QStringLiteral("Папка"));
    QCOMPARE(header(*window, "ListViewTemplates", 0), QStringLiteral("Имя шаблона"));
    QCOMPARE(header(*window, "ListViewResult", 1), QStringLiteral("От"));
    // The texts composed at run time are composed anew.
    QCOMPARE(control<QLabel>(*window, "LabelFiles")->text(), QStringLiteral("Файлы: 0"));
    QCOMPARE(control<QLabel>(*window, "LabelFilesPars")->text(), QStringLiteral("Файлы: 0"));

    // The way back is checked as fully as the way there, because a switch must replace texts that
    // are already translated and not just the design texts.
    chooser->setCurrentIndex(chooser->findText(QStringLiteral("English")));
    QCOMPARE(window->settings().Language, QStringLiteral("English"));
    QCOMPARE(control<QPushButton>(*window, "AddBtn")->text(), QStringLiteral("&Add Files ..."));
    QCOMPARE(control<QLabel>(*window, "LabelFiles")->text(), QStringLiteral("Files: 0"));
    QCOMPARE(control<QLabel>(*window, "LabelWait")->text(), QStringLiteral("Wait, please."));
    QCOMPARE(pages->tabText(0), QStringLiteral("1 - FILES"));
    QCOMPARE(pages->tabToolTip(3), QStringLiteral("Set output parameters"));
    QCOMPARE(header(*window, "ListView1", 0), QStringLiteral("File Name"));
    QCOMPARE(header(*window, "ListView1", 1), QStringLiteral("Directory"));
    QCOMPARE(header(*window, "ListViewTemplates", 0), QStringLiteral("Template Name"));
    QCOMPARE(header(*window, "ListViewResult", 1), QStringLiteral("From"));
    QVERIFY(m_prompter.prompts().isEmpty());
}

void TestLanguage::settingsDialogOpensTranslated()
{
    m_user.set(QStringLiteral("Language"), QStringLiteral("Russian"));
    auto window = open();
    QVERIFY(window);
    for (int round = 0; round < 2; ++round) { // translated each time it opens
        // Opens the dialog through its button on each round, so the second round shows that a
        // translation is applied to a newly created dialog as well.
        withModalDialog([&] { control<QPushButton>(*window, "BitBtnSettings")->click(); },
                        [](QDialog &dialog) {
                            QCOMPARE(dialog.objectName(), QStringLiteral("FormSettings"));
                            QCOMPARE(dialog.windowTitle(), QStringLiteral("Настройки"));
                            QCOMPARE(control<QTabWidget>(dialog, "JvPageControl1")->tabText(0),
                                     QStringLiteral("Общие"));
                            QCOMPARE(control<QCheckBox>(dialog, "CheckBoxConfCompleted")->text(),
                                     QStringLiteral("&Процесс завершён."));
                            QCOMPARE(control<QCheckBox>(dialog, "CheckHtmlAsText")->text(),
                                     QStringLiteral("Читать &HTML-письма как текст"));
                            QCOMPARE(control<QPushButton>(dialog, "BitBtn2")->text(),
                                     QStringLiteral("Отмена"));
                            // Cancel ends this showing, so that the next round opens the dialog
                            // anew.
                            control<QPushButton>(dialog, "BitBtn2")->click();
                        });
    }
    QCOMPARE(window->findChildren<QDialog *>().size(), 0); // destroyed after each showing
}

// "button" is the object name of the button to click, or "Esc" for the key. "change" says whether
// the boxes are toggled first, and "taken" whether the settings must show the toggled values
// afterwards.
void TestLanguage::settingsDialogOkAndCancel_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("change");
    QTest::addColumn<bool>("taken");
    QTest::newRow("OK without touching anything") << "BtnOk" << false << false;
    QTest::newRow("OK takes the boxes over") << "BtnOk" << true << true;
    QTest::newRow("Cancel changes nothing") << "BitBtn2" << true << false;
    QTest::newRow("Esc changes nothing") << "Esc" << true << false;
}

void TestLanguage::settingsDialogOkAndCancel()
{
    QFETCH(QString, button);
    QFETCH(bool, change);
    QFETCH(bool, taken);
    // Switches one column off in advance, so the boxes start in different states and the test sees
    // a change in both directions: the completion box goes from on to off, the date box from off
    // to on.
    m_user.set(QStringLiteral("ShowColumnDate"), QStringLiteral("0"));
    auto window = open();
    QVERIFY(window);
    withModalDialog([&] { window->BitBtnSettingsClick(); },
                    [&](QDialog &dialog) {
                        auto *conf = control<QCheckBox>(dialog, "CheckBoxConfCompleted");
                        auto *from = control<QCheckBox>(dialog, "CheckColumnFrom");
                        auto *date = control<QCheckBox>(dialog, "CheckColumnDate");
                        auto *html = control<QCheckBox>(dialog, "CheckHtmlAsText");
                        // The starting state has to be right first, or the comparisons after the
                        // dialog would not show whether the toggling had an effect.
                        QVERIFY(conf->isChecked() && from->isChecked() && !date->isChecked());
                        QVERIFY(!html->isChecked()); // off by default
                        if (change) {
                            conf->setChecked(false);
                            date->setChecked(true);
                            html->setChecked(true);
                        }
                        if (button == QLatin1String("Esc"))
                            QTest::keyClick(&dialog, Qt::Key_Escape);
                        else
                            control<QPushButton>(dialog, qPrintable(button))->click();
                    });
    // This option starts on and is cleared by the change, hence the negation: OK after a change
    // gives taken = true and expects false, while Cancel gives taken = false and expects the old
    // true.
    QCOMPARE(window->settings().ConfCompleted, !taken);
    // The "From" box is never toggled, so its value must survive OK as well as Cancel.
    QCOMPARE(window->settings().ShowColumnFrom, true);
    QCOMPARE(window->settings().ShowColumnDate, taken);
    QCOMPARE(window->settings().HtmlAsText, taken);
}

void TestLanguage::aboutBoxOpensTranslatedWithVersion()
{
    m_user.set(QStringLiteral("Language"), QStringLiteral("Russian"));
    auto window = open();
    QVERIFY(window);
    control<QPushButton>(*window, "BtnHelp")->click();
    withModalDialog([&] { control<QToolButton>(*window, "ButtonAbout")->click(); },
                    [](QDialog &dialog) {
                        QCOMPARE(dialog.objectName(), QStringLiteral("FormAbout"));
                        QCOMPARE(dialog.windowTitle(), QStringLiteral("О программе"));
                        QCOMPARE(control<QLabel>(dialog, "Label1")->text(),
                                 QStringLiteral("Название продукта:"));
                        QCOMPARE(control<QLabel>(dialog, "Label4")->text(), AppInfo::versionText());
                        // The box can be left neither by a close button in its title bar nor by
                        // Esc, which must leave it visible. The OK button closes it and gives
                        // Accepted.
                        QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
                        QTest::keyClick(&dialog, Qt::Key_Escape);
                        QVERIFY(dialog.isVisible());
                        control<QPushButton>(dialog, "BitBtnOk")->click();
                        QCOMPARE(dialog.result(), int(QDialog::Accepted));
                    });
}

// "page" is the file name that the web links must point to; it depends on the language of the
// interface.
void TestLanguage::links_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("page");
    QTest::newRow("Russian") << "Russian"
                             << "quorvix_rus.htm";
    QTest::newRow("English") << "English"
                             << "quorvix.htm";
}

void TestLanguage::links()
{
    QFETCH(QString, language);
    QFETCH(QString, page);
    m_user.set(QStringLiteral("Language"), language);
    auto window = open();
    QVERIFY(window);
    // Each of the four clicks here opens one link, in the order web, mail, web, mail: two from the
    // tool buttons and two from the labels of the about box.
    control<QToolButton>(*window, "ButtonWeb")->click();
    control<QToolButton>(*window, "ButtonEMail")->click();
    withModalDialog([&] { control<QToolButton>(*window, "ButtonAbout")->click(); },
                    [](QDialog &dialog) {
                        for (const char *name : {"Label7", "Label9"}) {
                            QWidget *link = control<QWidget>(dialog, name);
                            // A label has no click() as a button has, so a real mouse click is
                            // sent to its centre, where it has to hit the link.
                            QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
                        }
                        dialog.accept();
                    });
    // Checked before the list is indexed, since reading a missing element would stop the program
    // instead of failing the test.
    QCOMPARE(m_links.opened.size(), 4);
    const QString version = AppInfo::versionText();
    // Web links are at 0 (tool button) and 2 (Label7); the mail links checked below are at 1 (tool
    // button) and 3 (Label9).
    for (int i : {0, 2}) {
        QCOMPARE(m_links.opened[i].scheme(), QStringLiteral("https"));
        QCOMPARE(m_links.opened[i].fileName(), page);
        QCOMPARE(m_links.opened[i].query(), QStringLiteral("clickfrom=quorvix_") + version);
    }
    for (int i : {1, 3}) {
        QCOMPARE(m_links.opened[i].scheme(), QStringLiteral("mailto"));
        // Decoded fully, so the comparison does not depend on how the spaces and parentheses of
        // the subject are escaped in the link.
        QCOMPARE(m_links.opened[i].query(QUrl::FullyDecoded),
                 QStringLiteral("subject=Feedback (Quorvix ") + version + QLatin1Char(')'));
    }
}

// "caption" is the English title given to the window, "shown" the title expected once it is
// visible, and "image" the object name of the single icon that must be visible, empty for none.
void TestLanguage::messageWindowShowsItsIcon_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("image");
    QTest::newRow("Confirm") << "Confirm"
                             << "Подтверждение"
                             << "Image1";
    QTest::newRow("Information") << "Information"
                                 << "Информация"
                                 << "Image2";
    // A caption that is neither of the known kinds and has no translation stays as it is and
    // brings no icon.
    QTest::newRow("anything else") << "Note"
                                   << "Note"
                                   << "";
}

void TestLanguage::messageWindowShowsItsIcon()
{
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    QFETCH(QString, image);
    m_user.set(QStringLiteral("Language"), QStringLiteral("Russian"));
    auto window = open();
    QVERIFY(window);
    MessageDialog dialog(window->langChanger(), window.get());
    // Set in English before show(). The title is then expected in Russian while the icon still
    // follows the English word, so translating the title must not disturb the choice of icon.
    dialog.setWindowTitle(caption);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), shown);
    // Goes through all four icons, so a wrong extra icon fails as well as a missing one: for
    // "Confirm", Image1 must be visible and the other three hidden.
    for (const char *name : {"Image1", "Image2", "Image3", "Image4"})
        QCOMPARE(control<QLabel>(dialog, name)->isVisible(), image == QLatin1String(name));
}

void TestLanguage::windowFontByPath()
{
    auto window = open();
    QVERIFY(window);
    // The dotted path reaches into the font of the window itself. The pixel size is checked along
    // with the family, because changing one part of the font must leave the rest alone.
    QVERIFY(window->langChanger().windows().changeProperty(
        window.get(), QStringLiteral("Font.Name"), QStringLiteral("DejaVu Serif")));
    QCOMPARE(window->font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(window->font().pixelSize(), 14);
}

void TestLanguage::messageBoxesSpeakTheLanguage()
{
    m_user.set(QStringLiteral("Language"), QStringLiteral("Russian"));
    auto window = open();
    QVERIFY(window);
    // Uses a QtPrompter of its own beside the scripted one that the window holds, because this
    // test reads the buttons of real message boxes.
    QtPrompter prompter;
    prompter.setParentWindow(window.get());
    prompter.setTranslator(&window->langChanger());
    withModalDialog(
        [&] {
            QVERIFY(!prompter.askYesNo(QStringLiteral("?"), QStringLiteral("?"),
                                       Prompter::Tone::Question));
        },
        [](QDialog &dialog) {
            // The cast is unchecked and relies on the prompter showing a QMessageBox. The buttons
            // are fetched by their standard role, which does not change with the language, so only
            // their texts are compared.
            auto &box = static_cast<QMessageBox &>(dialog);
            QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("Да"));
            QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("Нет"));
            box.button(QMessageBox::No)->click();
        });
    // The call returns true when the user ticked the box, which the handler below does before it
    // presses OK.
    withModalDialog([&] { QVERIFY(prompter.showRepeatedMessage(QStringLiteral("!"))); },
                    [](QDialog &dialog) {
                        auto &box = static_cast<QMessageBox &>(dialog);
                        QCOMPARE(box.checkBox()->text(),
                                 QStringLiteral("Больше не показывать такие сообщения при этом "
                                                "экспорте"));
                        box.checkBox()->setChecked(true);
                        box.button(QMessageBox::Ok)->click();
                    });
}

void TestLanguage::generatorWritesEveryWindow()
{
    auto window = open();
    QVERIFY(window);
    // This button is hidden from the user, so the test calls its handler directly further down.
    QWidget *hidden = control<QPushButton>(*window, "Button1");
    QVERIFY(!hidden->isVisible());
    QCOMPARE(control<QPushButton>(*window, "Button1")->text(), QStringLiteral("LNG"));
    window->Button1Click();
    QVERIFY(m_prompter.prompts().isEmpty());
    QString error;
    // open() put only English and Russian into this folder, so a Native.lng found here was written
    // by the generator.
    const auto native =
        LanguageFile::load(m_folder->filePath(QStringLiteral("Native.lng")), &error);
    QVERIFY2(native, qPrintable(error));
    const QString section = QStringLiteral("Translations");
    // A key is the object name of the window, then of the control, then the property, joined by
    // dots. A property of the window itself has no middle part, as in "FormAbout.windowTitle".
    const struct {
        const char *key;
        const char *value;
    } expected[] = {
        {"Quorvix_Form1.AddBtn.text", "&Add Files ..."},
        {"Quorvix_Form1.TabList.windowTitle", "1 - FILES"},
        {"Quorvix_Form1.TabExport.toolTip", "Set output parameters"},
        {"Quorvix_Form1.GroupBox2.title", "Output &folder"},
        {"Quorvix_Form1.DirectoryEdit1.dialogText", "Choose the folder:"},
        {"FormAbout.windowTitle", "About"},
        {"FormAbout.Label1.text", "Product Name :"},
        {"FormMyMessageDlg.BitBtnYes.text", "Yes"},
        {"FormSettings.CheckColumnFrom.text",
         "Add column \"From\" (information from the message header)"},
        {"FormBrowseFolder.windowTitle", "Browse for Folder"},
        {"FormBrowseFolder.GroupBox1.title", "Choose the folder"},
        {"FormBrowseFolder.FilterComboBox1.filter",
         "E-mail Files (*.eml;*.msg;*.txt)|*.eml;*.msg;*.txt|All Files (*.*)|*.*"},
        {"FormBrowseFolderOld.windowTitle", "Browse for Folder (old style)"},
        {"FormBrowseFolderOld.DirectoryEdit1.dialogText", "Choose the folder"},
        {"FormBrowseFolderOld.DirectoryEditButton.toolTip", "Browse"},
    };
    for (const auto &entry : expected)
        QCOMPARE(native->value(section, QLatin1String(entry.key)), QString::fromUtf8(entry.value));
    // The windows in the order in which the generator creates them.
    QStringList windows;
    // Takes the part before the first dot, so "FormAbout.Label1.text" gives "FormAbout", and keeps
    // each window at the place where it first appears. The comparison below depends on keys()
    // returning the entries in file order.
    for (const QString &key : native->keys(section)) {
        const QString window = key.section(QLatin1Char('.'), 0, 0);
        if (!windows.contains(window))
            windows << window;
    }
    QCOMPARE(windows, (QStringList{"Quorvix_Form1", "FormBrowseFolder", "FormAbout",
                                   "FormMyMessageDlg", "FormBrowseFolderOld", "FormSettings",
                                   "FormMailbox", "FormTemplateWorkbench", "FormNewTemplate"}));
    // Style sheets and the user's input are not interface texts.
    QVERIFY(!native->find(section, QStringLiteral("Quorvix_Form1.LabelWait.styleSheet")));
    QVERIFY(!native->find(section, QStringLiteral("Quorvix_Form1.DirectoryEdit1.text")));
}

void TestLanguage::shippedFilesAreCompleteAndNormalised()
{
    auto window = open();
    QVERIFY(window);
    // The generated file serves as the list of interface texts that exist, against which both
    // shipped files are measured. A new control therefore fails this test until it is translated
    // or added to the list of exceptions.
    window->Button1Click();
    const QString native = m_folder->filePath(QStringLiteral("Native.lng"));
    const auto generated = LanguageFile::load(native, nullptr);
    QVERIFY(generated);
    for (const char *language : {"English", "Russian"}) {
        const QString path = TestEnvironment::sourceDir() + QStringLiteral("/data/") +
                             QLatin1String(language) + QStringLiteral(".lng");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The shipped files begin with the byte order mark of little-endian UTF-16.
        QVERIFY(bytes.startsWith("\xFF\xFE"));
        // Nothing for the translator to add, so that an installed copy is never rewritten.
        const QString copy = m_folder->filePath(QStringLiteral("shipped.lng"));
        // QFile::copy does not overwrite, so without this the second language would fail on the
        // copy left by the first.
        QFile::remove(copy);
        QVERIFY(QFile::copy(path, copy));
        // Starts as true, so the check below passes only when normalise() has itself set it to
        // false.
        bool keptInMemory = true;
        QCOMPARE(LanguageFile::normalise(copy, &keptInMemory), QString());
        QVERIFY(!keptInMemory);
        QFile normalised(copy);
        QVERIFY(normalised.open(QIODevice::ReadOnly));
        QCOMPARE(normalised.readAll(), bytes);
        // Nothing for the translator to add: every entry line has its "=".
        const LanguageFile shipped = LanguageFile::parse(LanguageFile::decode(bytes));
        for (const QString &section :
             {QStringLiteral("Messages"), QStringLiteral("Translations")}) {
            for (const QString &key : shipped.keys(section))
                QVERIFY2(shipped.find(section, key)->hasValue, qPrintable(key));
        }
        // Every text the generator finds is translated, by its path or by its text, but for the
        // texts composed at run time, the product's name and the maker's addresses.
        const QStringList leftOut{
            QStringLiteral("Quorvix_Form1.windowTitle"),
            QStringLiteral("Quorvix_Form1.LabelFiles.text"),
            QStringLiteral("Quorvix_Form1.LabelFilesPars.text"),
            QStringLiteral("FormAbout.Label2.text"),
            QStringLiteral("FormAbout.Label4.text"),
            QStringLiteral("FormAbout.Label7.text"),
            QStringLiteral("FormAbout.Label9.text"),
            QStringLiteral("FormMyMessageDlg.windowTitle"),
            QStringLiteral("FormMyMessageDlg.Label.text"),
        };
        for (const QString &key : generated->keys(QStringLiteral("Translations"))) {
            // An exception must not have an entry by path in the shipped file. Once somebody
            // translates such a text, it has to leave the list, which keeps the list from growing
            // stale.
            QVERIFY2(!shipped.find(QStringLiteral("Translations"), key) || !leftOut.contains(key),
                     qPrintable(key));
            if (leftOut.contains(key))
                continue;
            // The text itself is the key in "LngCaptions", so one entry there covers every control
            // with that text: "FormMyMessageDlg.BitBtnYes.text" passes with its own path in
            // "Translations" or with an entry for "Yes".
            const QString text = *generated->value(QStringLiteral("Translations"), key);
            QVERIFY2(shipped.find(QStringLiteral("Translations"), key) ||
                         shipped.find(QStringLiteral("LngCaptions"), text),
                     qPrintable(QLatin1String(language) + QLatin1Char(' ') + key));
        }
    }
}

void TestLanguage::mnemonicsAreUniqueOnEveryPage_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "English";
    QTest::newRow("Russian") << "Russian";
}

// Every button, check box and group of a page, and of the strip around the pages, has a letter
// of its own to be pressed with Alt.
void TestLanguage::mnemonicsAreUniqueOnEveryPage()
{
    QFETCH(QString, language);
    m_user.set(QStringLiteral("Language"), language);
    auto window = open();
    QVERIFY(window);
    auto *pages = control<QTabWidget>(*window, "PageControl1");
    for (int page = 0; page < pages->count(); ++page) {
        // The last page is the help page, whose tab is hidden, so it is opened through the handler
        // of the help button and not by index.
        if (page == pages->count() - 1)
            window->BtnHelpClick();
        else
            pages->setCurrentIndex(page);
        // The tab text only names the page in failure messages.
        checkMnemonics(*window, pages->tabText(page));
        // A failed QVERIFY leaves just the function it stands in, here checkMnemonics(), so the
        // loop has to ask for the failure itself or it would go on to the next page.
        if (QTest::currentTestFailed())
            return;
    }
}

void TestLanguage::mnemonicsAreUniqueInTheWorkbench_data()
{
    // Runs with the same two languages as the test of the main window.
    mnemonicsAreUniqueOnEveryPage_data();
}

// The same in the template workbench, its find strip shown.
void TestLanguage::mnemonicsAreUniqueInTheWorkbench()
{
    QFETCH(QString, language);
    m_user.set(QStringLiteral("Language"), language);
    auto window = open();
    QVERIFY(window);
    const QString path = m_folder->filePath(QStringLiteral("t.txt"));
    QFile file(path);
    // Opening for writing creates the file, and an empty one is enough for the workbench to open.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    TemplateWorkbench *workbench = window->workbenches().open(path);
    QVERIFY(workbench);
    QVERIFY(QTest::qWaitForWindowExposed(workbench));
    // Controls that are not visible are skipped by the check, so the find strip has to be open for
    // its letters to be compared with the others.
    workbench->FindBtnClick();
    checkMnemonics(*workbench, workbench->windowTitle());
}

// Collects the Alt key of each visible control into a map and fails on the first control that has
// none or whose key is already taken. Since it uses QVERIFY, a failure returns from here only; a
// caller that has more to do must look at currentTestFailed().
void TestLanguage::checkMnemonics(QWidget &window, const QString &where)
{
    QMap<QKeySequence, QString> owners;
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        QString text;
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            text = button->text();
        else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
            text = group->title();
        else if (const auto *label = qobject_cast<const QLabel *>(widget); label && label->buddy())
            text = label->text();
        // Hidden controls and texts without a letter or digit, such as "...", need no mnemonic.
        // The Unicode option is needed for Russian: without it \w matches ASCII only, and the
        // Cyrillic texts would be skipped unchecked.
        if (!widget->isVisible() ||
            !text.contains(QRegularExpression(QStringLiteral("\\w"),
                                              QRegularExpression::UseUnicodePropertiesOption)))
            continue;
        // For "&Add Files ..." this gives Alt+A; for a text without an ampersand it gives an empty
        // sequence, which the next check reports.
        const QKeySequence key = QKeySequence::mnemonic(text);
        const QString control = where + QLatin1Char(' ') + widget->objectName();
        QVERIFY2(!key.isEmpty(), qPrintable(control + QStringLiteral(" has no mnemonic: ") + text));
        QVERIFY2(
            !owners.contains(key),
            qPrintable(control + QStringLiteral(" shares its mnemonic with ") + owners.value(key)));
        owners.insert(key, widget->objectName());
    }
    // Guards against a check that passes because it saw next to nothing: with the pages or the
    // window not really shown, the map would stay nearly empty.
    QVERIFY2(owners.size() >= 4, qPrintable(where + QLatin1Char(' ') +
                                            QStringList(owners.values()).join(QLatin1Char(','))));
}

void TestLanguage::mnemonicPressesItsButton()
{
    auto window = open();
    QVERIFY(window);
    // Mnemonics go through Qt's shortcut handling, which serves the active window only, so the key
    // must not be sent before the window is active.
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // The answer has to be queued before the key press, since the button asks for files as soon as
    // it is clicked. The empty list means that no file was chosen.
    m_prompter.expectOpenFiles({});
    QTest::keyClick(window.get(), Qt::Key_A, Qt::AltModifier); // "&Add Files ..."
    // A mnemonic clicks its button the way a click looks: after a moment.
    QTRY_VERIFY(m_prompter.allAnswered());
    // Exactly one prompt: the letter pressed the button once and set off nothing else.
    QCOMPARE(m_prompter.prompts().size(), 1);
}

// Installed read-only, language files that the reader would normalise (a comment line, as older
// copies had) are read as they are: the window starts without a message, switches to Russian and
// back, and the files stay untouched. Root writes every file, so under root the check runs in a
// child of this test as the user "nobody".
void TestLanguage::readOnlyInstallStartsSilently()
{
    // Only the child finds this variable set. It goes straight to the check on the folder prepared
    // by its parent and so never starts a further child.
    if (qEnvironmentVariableIsSet(kReadOnlyFolder)) {
        checkReadOnlyInstall(qEnvironmentVariable(kReadOnlyFolder));
        return;
    }
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("share"));
    QVERIFY(QDir().mkdir(folder));
    for (const char *language : {"English", "Russian"}) {
        const QString name = QLatin1String(language) + QStringLiteral(".lng");
        const QString shipped = TestEnvironment::sourceDir() + QStringLiteral("/data/") + name;
        LanguageFile file = *LanguageFile::load(shipped, nullptr);
        const QString copy = folder + QLatin1Char('/') + name;
        // The comment line is put in front of the text before encoding, so the copy is encoded
        // like any other language file and differs only in what the reader would tidy up.
        QByteArray bytes = LanguageFile::encode(QStringLiteral("; installed\r\n") + file.toText());
        QFile out(copy);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        QVERIFY(::chmod(QFile::encodeName(copy).constData(), 0444) == 0);
    }
    // Comes after the files are written, because nothing can be created in the folder once it
    // lacks write permission. Reading and entering it remain possible for everyone.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    if (::geteuid() != 0) {
        checkReadOnlyInstall(folder);
        return;
    }
    // The child's home, where it may write what a user's program writes.
    const QString home = root.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkdir(home));
    QVERIFY(::chown(QFile::encodeName(home).constData(), kNobody, kNobody) == 0);
    QVERIFY(::chmod(QFile::encodeName(home).constData(), 0700) == 0);
    // QTemporaryDir creates its folder for the owner alone. Without this the child, being another
    // user, could reach neither the language files nor its home below it.
    QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0755) == 0);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kReadOnlyFolder), folder);
    environment.insert(QStringLiteral("HOME"), home);
    // The home doubles as runtime directory, for which Qt expects a folder owned by the user with
    // mode 0700, as set above.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    // init() also runs in the child and creates a temporary folder, which needs a place where that
    // user may write.
    environment.insert(QStringLiteral("TMPDIR"), home);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Changes user and group, drops the supplementary groups inherited from root, and then runs
    // this same program with the name of this one test as its argument. Everything after "--"
    // belongs to the command and is not read as an option of setpriv.
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                 QStringLiteral("--clear-groups"), QStringLiteral("--"),
                 QCoreApplication::applicationFilePath(),
                 QStringLiteral("readOnlyInstallStartsSilently")});
    // Waits for at most two minutes. This also fails when setpriv could not be started, and the
    // error string then says so.
    QVERIFY2(child.waitForFinished(120000), qPrintable(child.errorString()));
    const QString output = QString::fromLocal8Bit(child.readAll());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(output));
    // An exit code of 0 is not enough, since a skipped test also ends with it; the report has to
    // say that this very test passed. The text must match Qt Test's plain output, spaces included.
    QVERIFY2(
        output.contains(QStringLiteral("PASS   : TestLanguage::readOnlyInstallStartsSilently")),
        qPrintable(output));
}

// Runs either directly or in the child process, and expects a folder that already holds
// English.lng and Russian.lng without write permission for the current user.
void TestLanguage::checkReadOnlyInstall(const QString &folder)
{
    const QString english = folder + QStringLiteral("/English.lng");
    const QString russian = folder + QStringLiteral("/Russian.lng");
    // Where the files could be written, finding them unchanged would say nothing about a read-only
    // install, so the test stops here.
    QVERIFY2(!QFileInfo(russian).isWritable(), "the language files must be read-only here");
    // Read before the window opens, because starting it is the first moment at which the files
    // could be rewritten.
    const QByteArray englishBytes = contentOf(english);
    const QByteArray russianBytes = contentOf(russian);
    // Uses openWith() and not open(), which would copy the shipped files to a writable folder and
    // bypass the one under test.
    auto window = openWith(folder);
    QVERIFY(window);
    QCOMPARE(control<QPushButton>(*window, "AddBtn")->text(), QStringLiteral("&Add Files ..."));
    auto *chooser = control<QComboBox>(*window, "ComboBoxLang");
    chooser->setCurrentIndex(chooser->findText(QStringLiteral("Russian")));
    QCOMPARE(control<QPushButton>(*window, "AddBtn")->text(), QStringLiteral("&Добавить файлы..."));
    QCOMPARE(control<QLabel>(*window, "LabelFiles")->text(), QStringLiteral("Файлы: 0"));
    chooser->setCurrentIndex(chooser->findText(QStringLiteral("English")));
    QCOMPARE(control<QPushButton>(*window, "AddBtn")->text(), QStringLiteral("&Add Files ..."));
    // Any prompt is a failure here; its text goes into the report, so that the reason can be seen
    // even in the output of the child.
    for (const auto &prompt : m_prompter.prompts())
        QFAIL(qPrintable(QStringLiteral("unexpected message: ") + prompt.text));
    QCOMPARE(contentOf(english), englishBytes);
    QCOMPARE(contentOf(russian), russianBytes);
}

// Creates the application object that widgets need before any test runs, and passes the command
// line on to Qt Test, which is how the child is told to run a single test.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
