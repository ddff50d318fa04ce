/*
 * Checks the two folder picker dialogs both directly, through preset() and pick(), and opened
 * modally through the Qt prompter, in one test from a main window whose language was changed. A
 * modal dialog blocks the code that opens it, so those tests first queue a callback that runs
 * inside the dialog's event loop, inspects it and clicks a button to close it. The blocked call
 * then returns, and the test compares what the callback saw and what came back.
 */
#include "FolderPathDialog.h"
#include "FolderTreeDialog.h"
#include "MainWindow.h"
#include "MemorySettingsBackend.h"
#include "QtPrompter.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

// The two folder pickers on their own, and shown through the Qt prompt interface.
class TestFolderPickers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void treePickerShowsPresetFolder();
    void treePickerFilterIndexOutOfRange();
    void treePickerDriveListHoldsMountedVolumes();
    void oldPickerOkWaitsForAChange();
    void oldPickerBrowsesThroughThePrompter();
    void prompterRunsTheModalSequence_data();
    void prompterRunsTheModalSequence();
    void pickersOpenInTheChosenLanguage_data();
    void pickersOpenInTheChosenLanguage();

private:
    // Once the modal picker is up, runs `act` on it.
    static void whenModal(const std::function<void(QWidget *)> &act);
};

void TestFolderPickers::treePickerShowsPresetFolder()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Mail/2024")));
    const QString folder = dir.filePath(QStringLiteral("Mail/2024"));
    FolderTreeDialog picker;
    // The dialog is neither shown nor accepted here: pick() must return the preset values at once,
    // with the folder in native separators.
    picker.preset({folder, 1, true});
    QCOMPARE(picker.windowTitle(), QStringLiteral("Browse for Folder"));
    QCOMPARE(picker.findChild<QGroupBox *>(QStringLiteral("GroupBox1"))->title(),
             QStringLiteral("Choose the folder "));
    const Prompter::FolderPick pick = picker.pick();
    QCOMPARE(pick.folder, QDir::toNativeSeparators(folder));
    QCOMPARE(pick.filterIndex, 1);
    QVERIFY(pick.includeSubFolders);
    auto *filters = picker.findChild<QComboBox *>(QStringLiteral("FilterComboBox1"));
    QCOMPARE(filters->count(), 2);
    QCOMPARE(filters->itemText(0), QStringLiteral("E-mail Files (*.eml;*.msg;*.txt)"));
    QVERIFY(picker.findChild<QPushButton *>(QStringLiteral("BitBtnOk"))->isDefault());
}

void TestFolderPickers::treePickerFilterIndexOutOfRange()
{
    FolderTreeDialog picker;
    picker.preset({QStringLiteral("/no/such/folder"), 5, false});
    // The picker has two filters, so index 5 matches none and comes back as -1, the value a combo
    // box uses for no selection.
    QCOMPARE(picker.pick().filterIndex, -1);
    QVERIFY(!picker.pick().includeSubFolders);
    QVERIFY(!picker.pick().folder.isEmpty()); // the volume's root
}

void TestFolderPickers::treePickerDriveListHoldsMountedVolumes()
{
    FolderTreeDialog picker;
    auto *drives = picker.findChild<QComboBox *>(QStringLiteral("JvDriveCombo1"));
    QVERIFY(drives->count() > 0);
    bool hasRoot = false;
    // The root path is kept as item data, so the check does not depend on the text shown.
    for (int i = 0; i < drives->count(); ++i)
        hasRoot = hasRoot || drives->itemData(i).toString() == QDir::rootPath();
    QVERIFY(hasRoot);
    QVERIFY(picker.findChild<QTreeView *>(QStringLiteral("JvDirectoryListBox1")));
}

void TestFolderPickers::oldPickerOkWaitsForAChange()
{
    ScriptedPrompter prompter;
    FolderPathDialog picker(prompter);
    // Without a preset folder the field holds its prompt as ordinary text, and OK stays disabled
    // until that text changes.
    picker.preset({QString(), 0, true});
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QCOMPARE(picker.windowTitle(), QStringLiteral("Browse for Folder (old style)"));
    auto *ok = picker.findChild<QPushButton *>(QStringLiteral("BitBtnOk"));
    QVERIFY(!ok->isEnabled());
    QVERIFY(picker.findChild<QCheckBox *>(QStringLiteral("CheckBoxInclude"))->isChecked());
    auto *edit = picker.findChild<QLineEdit *>(QStringLiteral("DirectoryEditText"));
    QCOMPARE(edit->text(), QStringLiteral(" ... choose the folder ..."));
    // End puts the cursor behind the last character so that Backspace has one to delete; that
    // single change must enable OK.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(ok->isEnabled());
    edit->setText(QStringLiteral(" /tmp/Mail "));
    QCOMPARE(picker.pick().folder, QStringLiteral(" /tmp/Mail ")); // unchanged
    QCOMPARE(picker.pick().filterIndex, 0);
}

void TestFolderPickers::oldPickerBrowsesThroughThePrompter()
{
    ScriptedPrompter prompter;
    // Queued before the click, because the browse button asks the prompter for a folder. The
    // answer must land in the field and count as the change that enables OK.
    prompter.expectFolder(QStringLiteral("/srv/mail"));
    FolderPathDialog picker(prompter);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QTest::mouseClick(picker.findChild<QToolButton *>(QStringLiteral("DirectoryEditButton")),
                      Qt::LeftButton);
    QVERIFY(prompter.allAnswered());
    QCOMPARE(picker.pick().folder, QStringLiteral("/srv/mail"));
    QVERIFY(picker.findChild<QPushButton *>(QStringLiteral("BitBtnOk"))->isEnabled());
}

void TestFolderPickers::whenModal(const std::function<void(QWidget *)> &act)
{
    // A zero timer fires once an event loop runs, here that of the modal dialog the caller opens
    // next, so this must be called before the blocking call. While no modal widget is up, the
    // function queues itself again. The lambda holds its own copy of act because this function has
    // returned by the time the timer fires.
    QTimer::singleShot(0, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            whenModal(act);
            return;
        }
        // act has to close the dialog, or the caller's blocking call does not return.
        act(modal);
    });
}

void TestFolderPickers::prompterRunsTheModalSequence_data()
{
    QTest::addColumn<bool>("tree");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("tree, OK") << true << true;
    QTest::newRow("tree, Cancel") << true << false;
    QTest::newRow("old style, OK") << false << true;
    QTest::newRow("old style, Cancel") << false << false;
}

void TestFolderPickers::prompterRunsTheModalSequence()
{
    QFETCH(bool, tree);
    QFETCH(bool, confirm);
    QTemporaryDir dir;
    QWidget owner;
    owner.show();
    QtPrompter prompter;
    prompter.setParentWindow(&owner);
    // A QPointer turns null when its widget is destroyed, so the test can see after the call that
    // the dialog is gone.
    QPointer<QWidget> shown;
    bool ran = false;
    whenModal([&](QWidget *modal) {
        shown = modal;
        ran = true;
        QCOMPARE(modal->parentWidget(), &owner);
        // The old-style picker enables OK only after its text changes, so the path is entered
        // here; the tree picker already stands on the preset folder.
        if (!tree)
            modal->findChild<QLineEdit *>(QStringLiteral("DirectoryEditText"))->setText(dir.path());
        QTest::mouseClick(modal->findChild<QPushButton *>(confirm ? QStringLiteral("BitBtnOk")
                                                                  : QStringLiteral("BitBtnCancel")),
                          Qt::LeftButton);
    });
    // Blocks until the callback has clicked a button, so the locals it captured by reference are
    // still alive when it runs.
    const auto pick = prompter.pickFolder(
        tree ? Prompter::FolderPicker::Tree : Prompter::FolderPicker::Field, {dir.path(), 0, true});
    QVERIFY(ran);
    QVERIFY(!shown); // destroyed after its one showing
    // Cancel gives an empty optional; OK gives the folder with the preset filter and sub-folder
    // choice.
    QCOMPARE(pick.has_value(), confirm);
    if (confirm) {
        QCOMPARE(pick->folder, QDir::toNativeSeparators(dir.path()));
        QVERIFY(pick->includeSubFolders);
        QCOMPARE(pick->filterIndex, 0);
    }
}

void TestFolderPickers::pickersOpenInTheChosenLanguage_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("include");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("firstFilter");
    QTest::addColumn<QString>("folderText"); // of the old-style picker
    const QString russianFrame = QStringLiteral("Выберите папку ");
    const QString russianInclude = QStringLiteral("Включая вложенные папки");
    const QString russianFilter = QStringLiteral("Файлы писем (*.eml;*.msg;*.txt)");
    // The tree picker has no text field, so its folderText is empty; the test also takes that as
    // the sign that OK starts enabled.
    QTest::newRow("Add Folder, Russian")
        << "AddFolderBtn"
        << "Russian"
        << "Обзор папок" << russianFrame << russianInclude << "Отмена" << russianFilter << "";
    QTest::newRow("<<, Russian") << "AddFolderBtnOld"
                                 << "Russian"
                                 << "Обзор папок (старый стиль)" << russianFrame << russianInclude
                                 << "Отмена" << russianFilter << " ... выберите папку ...";
    // The test selects Russian before the row's own language, so this row shows that the texts
    // return to English.
    QTest::newRow("<<, back to English") << "AddFolderBtnOld"
                                         << "English"
                                         << "Browse for Folder (old style)"
                                         << "Choose the folder "
                                         << "Include sub-folders"
                                         << "Cancel"
                                         << "E-mail Files (*.eml;*.msg;*.txt)"
                                         << " ... choose the folder ...";
}

// The main window wired as the program wires it: the pickers come from the Qt prompt interface,
// which has the main window translate them.
void TestFolderPickers::pickersOpenInTheChosenLanguage()
{
    QFETCH(QString, button);
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, frame);
    QFETCH(QString, include);
    QFETCH(QString, cancel);
    QFETCH(QString, firstFilter);
    QFETCH(QString, folderText);
    QTemporaryDir languages;
    // The window gets a folder holding copies of just these two files as its language folder.
    for (const char *name : {"English.lng", "Russian.lng"}) {
        QVERIFY(QFile::copy(TestEnvironment::sourceDir() + QStringLiteral("/data/") +
                                QLatin1String(name),
                            languages.filePath(QLatin1String(name))));
    }
    MemorySettingsBackend machine;
    MemorySettingsBackend user;
    // The window takes the prompter in its constructor, and the prompter then needs the window as
    // parent and translator, so they are joined in this order. Being declared first, the prompter
    // also outlives the window.
    QtPrompter prompter;
    MainWindow window({machine, user, prompter, {}, {languages.path() + QLatin1Char('/')}});
    prompter.setParentWindow(&window);
    prompter.setTranslator(&window.langChanger());
    prompter.setDialogTranslator(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *chooser = window.findChild<QComboBox *>(QStringLiteral("ComboBoxLang"));
    chooser->setCurrentIndex(chooser->findText(QStringLiteral("Russian")));
    chooser->setCurrentIndex(chooser->findText(language));

    // The texts are read while the picker is up and compared once it has closed.
    QPointer<QWidget> shown;
    // A failed check inside the callback would return before Cancel is clicked and leave the modal
    // loop running, so the values go out through these locals.
    QWidget *owner = nullptr;
    QStringList texts;
    QString folder;
    bool okEnabled = true;
    whenModal([&](QWidget *modal) {
        shown = modal;
        owner = modal->parentWidget();
        const auto *filters = modal->findChild<QComboBox *>(QStringLiteral("FilterComboBox1"));
        // The order must match the expected list compared below, whose last entry is the number of
        // filters.
        texts << modal->windowTitle()
              << modal->findChild<QGroupBox *>(QStringLiteral("GroupBox1"))->title()
              << modal->findChild<QCheckBox *>(QStringLiteral("CheckBoxInclude"))->text()
              << modal->findChild<QPushButton *>(QStringLiteral("BitBtnCancel"))->text()
              << filters->itemText(0) << QString::number(filters->count());
        auto *ok = modal->findChild<QPushButton *>(QStringLiteral("BitBtnOk"));
        okEnabled = ok->isEnabled();
        // Without this field, as in the tree picker, folder stays empty and matches the empty
        // folderText of that row.
        if (auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("DirectoryEditText")))
            folder = edit->text();
        modal->findChild<QPushButton *>(QStringLiteral("BitBtnCancel"))->click();
    });
    window.findChild<QPushButton *>(button)->click();
    QCOMPARE(owner, &window);
    QVERIFY(shown.isNull()); // destroyed after its one showing
    QCOMPARE(texts, (QStringList{title, frame, include, cancel, firstFilter, QStringLiteral("2")}));
    QCOMPARE(folder, folderText);
    // The old-style picker opens with OK disabled because its text is still untouched.
    QCOMPARE(okEnabled, folderText.isEmpty());
    QCOMPARE(window.settings().Language, language);
}

QTEST_MAIN(TestFolderPickers)
#include "tst_folderpickers.moc"
