/*
 * Clicks through the real main window to check how a mail folder becomes an entry in the file
 * list, is parsed, exported and parsed again. One server, its "Orders" folder, the reseller data
 * and a temporary directory are set up once and shared by the tests, while init() gives each test
 * new settings, a new prompter and a new window. Each test opens the dialog through
 * withModalDialog(), works on it in a callback and then checks the main window. Messages appended
 * by one test stay on the server for the next, and an expected question must be queued before the
 * click that raises it.
 */
#include "DovecotTestServer.h"
#include "FilesPage.h"
#include "grid/ResultGrid.h"
#include "input/FileListModel.h"
#include "lang/LanguageChanger.h"
#include "mail/imap/TrustedCertificates.h"
#include "MainWindow.h"
#include "MemorySettingsBackend.h"
#include "MimeMessageBuilder.h"
#include "ModalDialog.h"
#include "resellers/ResellerDataLoader.h"
#include "ScriptedPrompter.h"
#include "templates/TemplateListModel.h"
#include "TemplatesPage.h"

#include <memory>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

// "Add Mailbox ..." on page "1 - FILES" in the real main window, offscreen, against a throwaway
// Dovecot server: the dialog lists the server's folders, the entry shows the folder's URL, START
// reads only what is new once an export succeeded, and the server's flags stay as they were.
class TestMailboxDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void addMailboxThenParseOnlyNewMessages();
    void cancelAddsNothing();
    void labelsAreTheShortcutsOfTheirFields();
    void startOffersACertificateNobodyTrusts();

private:
    // Name and type must both match, otherwise findChild() gives null. Most callers use the result
    // at once, so a control renamed in the window has to be renamed here too. Works only between
    // init() and cleanup(), while m_window exists.
    template <typename T> T *control(const char *name)
    {
        return m_window->findChild<T *>(QString::fromLatin1(name));
    }
    // Fills the dialog for the test server's `folder`, optionally lists the folders first.
    void fillDialog(QDialog &dialog, bool listFolders);
    int start();
    void exportCsv(const QString &folder);

    DovecotTestServer m_server;
    ResellerData m_resellers;
    MemorySettingsBackend m_machine;
    MemorySettingsBackend m_user;
    ScriptedPrompter m_prompter;
    // Declared after the settings, the prompter and the reseller data it works with, so that it
    // would be destroyed before them even without the reset in cleanup().
    std::unique_ptr<MainWindow> m_window;
    QTemporaryDir m_dir;
};

namespace {

// The body has the form of the template line "Order: {{Reference}}" that the tests write: number 3
// gives the subject "Order 3" and the body line "Order: 3".
QByteArray orderMail(int number)
{
    const QByteArray text = QByteArray::number(number);
    return MimeMessageBuilder()
        .header("Subject", "Order " + text)
        .body("Order: " + text + "\r\n")
        .build();
}

} // namespace

void TestMailboxDialog::initTestCase()
{
    // An empty text means the server runs. A text starting with "no Dovecot" skips the whole test
    // class, as QSKIP here applies to all its tests; another text is a failure.
    const QString cause = m_server.start();
    if (cause.startsWith(QLatin1String("no Dovecot")))
        QSKIP(qPrintable(cause));
    QVERIFY2(cause.isEmpty(), qPrintable(cause));
    // These two messages must be in the folder before the first test, which counts on two rows and
    // on UID 1 for the first. append() reports success with an empty text.
    QCOMPARE(m_server.append(QStringLiteral("Orders"), {orderMail(1), orderMail(2)}), QString());
    const ResellerDataLoader::Result loaded =
        ResellerDataLoader::forThisProgram(LanguageChanger()).load();
    // Kept in a member because each window gets a pointer to it, which outlives the local result.
    m_resellers = loaded.data;
}

void TestMailboxDialog::init()
{
    // New values are assigned to the same objects, so nothing an earlier test stored or expected
    // carries over. No window uses them at this moment, as cleanup() has destroyed the last one.
    m_machine = MemorySettingsBackend();
    m_user = MemorySettingsBackend();
    m_prompter = ScriptedPrompter();
    MainWindow::Services services{m_machine, m_user, m_prompter, {}};
    services.resellers = &m_resellers;
    m_window = std::make_unique<MainWindow>(services);
    m_window->settings().ConfCompleted = false;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMailboxDialog::cleanup()
{
    // The window goes first, so that a prompt it might raise while being destroyed still comes
    // before the check below.
    m_window.reset();
    // Fails the test that has just run if a question it queued was never asked.
    QVERIFY(m_prompter.allAnswered());
}

// A failed check in here returns from this function only; the calling callback carries on with its
// next line. Without listFolders no question is queued, so the certificate must not come up while
// the dialog is open.
void TestMailboxDialog::fillDialog(QDialog &dialog, bool listFolders)
{
    dialog.findChild<QLineEdit *>(QStringLiteral("ServerEdit"))
        ->setText(QStringLiteral("127.0.0.1"));
    dialog.findChild<QSpinBox *>(QStringLiteral("PortSpin"))->setValue(m_server.imapsPort());
    dialog.findChild<QLineEdit *>(QStringLiteral("UserEdit"))->setText(DovecotTestServer::user());
    dialog.findChild<QLineEdit *>(QStringLiteral("PasswordEdit"))
        ->setText(DovecotTestServer::password());
    auto *folders = dialog.findChild<QComboBox *>(QStringLiteral("FolderCombo"));
    if (listFolders) {
        // The self-signed certificate is offered for trust, with its fingerprint.
        m_prompter.expectQuestion(true, m_server.fingerprint());
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("ListFoldersBtn")),
                          Qt::LeftButton);
        // The combo box is read straight after the click, so the listing has to be complete when
        // the click returns.
        QStringList listed;
        for (int i = 0; i < folders->count(); ++i)
            listed << folders->itemText(i);
        QVERIFY2(listed.contains(QStringLiteral("Orders")), qPrintable(listed.join(u',')));
        QVERIFY(listed.contains(QStringLiteral("INBOX")));
    }
    // Typed rather than picked from the list, so the same line serves when no folders were listed.
    folders->setEditText(QStringLiteral("Orders"));
    // Reading new messages only has to be the preset; a test that wants all messages clears the
    // box after this call.
    QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("NewOnlyCheck"))->isChecked());
}

// Returns the number of result rows right after the click, which relies on the run being over by
// then.
int TestMailboxDialog::start()
{
    QTest::mouseClick(control<QPushButton>("StartBtn"), Qt::LeftButton);
    return m_window->resultGrid().rowCount();
}

void TestMailboxDialog::exportCsv(const QString &folder)
{
    control<QTabWidget>("PageControl1")->setCurrentWidget(control<QWidget>("TabExport"));
    // DirectoryEdit1 is a compound control; the path goes into the line edit inside it.
    control<QWidget>("DirectoryEdit1")->findChild<QLineEdit *>()->setText(folder);
    // Index 1 is CSV, which together with the name "Orders" gives the file Orders.csv in the
    // chosen folder.
    control<QComboBox>("ComboBox1")->setCurrentIndex(1);
    control<QComboBox>("ComboBoxFileName")->setEditText(QStringLiteral("Orders"));
    QTest::mouseClick(control<QPushButton>("ExportBtn"), Qt::LeftButton);
}

void TestMailboxDialog::addMailboxThenParseOnlyNewMessages()
{
    // Taken before the dialog connects for the first time, so that a change made by listing would
    // show up as well as one made by parsing.
    const QStringList flagsBefore = m_server.flags(QStringLiteral("Orders"));
    withModalDialog(
        [this] { QTest::mouseClick(control<QPushButton>("AddMailboxBtn"), Qt::LeftButton); },
        [this](QDialog &dialog) {
            fillDialog(dialog, true);
            auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("OKBtn"));
            QVERIFY(ok->isEnabled());
            QTest::mouseClick(ok, Qt::LeftButton);
        });
    const FileListModel &files = control<FilesPage>("TabList")->fileList();
    QCOMPARE(files.count(), 1);
    QCOMPARE(files.fullPath(0), m_server.url(QStringLiteral("Orders")));
    // The entry is shown in the window, so the password must not be part of its URL.
    QVERIFY(!files.fullPath(0).contains(DovecotTestServer::password()));

    const QString orders = m_dir.filePath(QStringLiteral("orders.txt"));
    QFile file(orders);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Orders\r\nOrder: {{Reference}}\r\n");
    file.close();
    TemplateListModel &templates = control<TemplatesPage>("TabTemplates")->templateList();
    templates.appendPaths({orders});
    templates.setChecked(0, true);

    // No further question is queued here: the certificate accepted while listing has to be enough
    // for the runs below.
    QCOMPARE(start(), 2);
    QCOMPARE(m_window->resultGrid().cell(0, 0), QStringLiteral("Orders;UID=1"));
    // Not exported yet: the next run reads the same messages again.
    QCOMPARE(start(), 2);
    // The test does not create "out", so the export has to.
    exportCsv(m_dir.filePath(QStringLiteral("out")));
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("out/Orders.csv"))));
    // The export marks both messages as done, so this run finds 0. After message 3 is appended,
    // the next one finds exactly 1, with UID 3 in the first row.
    QCOMPARE(start(), 0);
    QCOMPARE(m_server.append(QStringLiteral("Orders"), {orderMail(3)}), QString());
    QCOMPARE(start(), 1);
    QCOMPARE(m_window->resultGrid().cell(0, 0), QStringLiteral("Orders;UID=3"));
    // The list has grown by the appended message, so only as many entries as there were before are
    // compared. The check after it covers the new message too.
    QCOMPARE(m_server.flags(QStringLiteral("Orders")).mid(0, flagsBefore.size()), flagsBefore);
    QVERIFY(!m_server.flags(QStringLiteral("Orders")).join(u' ').contains(QLatin1String("Seen")));
}

void TestMailboxDialog::cancelAddsNothing()
{
    withModalDialog(
        [this] { QTest::mouseClick(control<QPushButton>("AddMailboxBtn"), Qt::LeftButton); },
        [this](QDialog &dialog) {
            // The fields are filled in completely, so that it is Cancel, and not missing input,
            // that keeps the entry out.
            fillDialog(dialog, false);
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("CancelBtn")),
                              Qt::LeftButton);
        });
    QCOMPARE(control<FilesPage>("TabList")->fileList().count(), 0);
}

void TestMailboxDialog::labelsAreTheShortcutsOfTheirFields()
{
    withModalDialog(
        [this] { QTest::mouseClick(control<QPushButton>("AddMailboxBtn"), Qt::LeftButton); },
        [](QDialog &dialog) {
            // Each label is paired with the field that must get the focus when the label's
            // shortcut is pressed. The fields are looked up as QWidget because their types differ.
            const QList<std::pair<const char *, const char *>> pairs{
                {"LabelServer", "ServerEdit"},      {"LabelPort", "PortSpin"},
                {"LabelSecurity", "SecurityCombo"}, {"LabelUser", "UserEdit"},
                {"LabelPassword", "PasswordEdit"},  {"LabelFolder", "FolderCombo"}};
            for (const auto &[label, field] : pairs) {
                const auto *shown = dialog.findChild<QLabel *>(QString::fromLatin1(label));
                QVERIFY(shown);
                QCOMPARE(shown->buddy(), dialog.findChild<QWidget *>(QString::fromLatin1(field)));
            }
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("CancelBtn")),
                              Qt::LeftButton);
        });
}

void TestMailboxDialog::startOffersACertificateNobodyTrusts()
{
    // Whatever the earlier tests trusted is forgotten.
    QFile::remove(TrustedCertificates::defaultPath());
    withModalDialog(
        [this] { QTest::mouseClick(control<QPushButton>("AddMailboxBtn"), Qt::LeftButton); },
        [this](QDialog &dialog) {
            fillDialog(dialog, false);
            QCheckBox *newOnly = dialog.findChild<QCheckBox *>(QStringLiteral("NewOnlyCheck"));
            // With the box cleared, messages exported by an earlier test count again. The folder
            // holds 2 messages if this test runs alone and 3 after the first test, hence the "at
            // least 2" below.
            newOnly->setChecked(false);
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OKBtn")),
                              Qt::LeftButton);
        });
    const QString orders = m_dir.filePath(QStringLiteral("orders.txt"));
    QFile file(orders);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Orders\r\nOrder: {{Reference}}\r\n");
    file.close();
    TemplateListModel &templates = control<TemplatesPage>("TabTemplates")->templateList();
    templates.appendPaths({orders});
    templates.setChecked(0, true);
    // START meets the self-signed certificate: the user is asked, with its fingerprint.
    m_prompter.expectQuestion(true, m_server.fingerprint());
    QVERIFY(start() >= 2);
    // A new object reads the file from disk, which shows that the accepted certificate was stored
    // for this host and not just kept in memory by the window.
    TrustedCertificates trusted(TrustedCertificates::defaultPath());
    QCOMPARE(trusted.load(), QString());
    QVERIFY(trusted.trusts(QStringLiteral("127.0.0.1"), m_server.fingerprint()));
}

QTEST_MAIN(TestMailboxDialog)
#include "tst_mailboxdialog.moc"
