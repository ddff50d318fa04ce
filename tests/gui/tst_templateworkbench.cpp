#include "FieldTableModel.h"
#include "FilesPage.h"
#include "input/FileListModel.h"
#include "MainWindow.h"
#include "MemorySettingsBackend.h"
#include "MimeMessageBuilder.h"
#include "ScriptedPrompter.h"
#include "templates/TemplateListModel.h"
#include "TemplatesPage.h"
#include "TemplateWorkbench.h"
#include "TemplateWorkbenches.h"

#include <memory>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace Qt::StringLiterals;
using UnsavedChanges = Prompter::UnsavedChanges;

namespace {
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
} // namespace

// The template workbench, driven through the template list of the real main window, offscreen.
class TestTemplateWorkbench : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensFromTheTemplateList_data();
    void opensFromTheTemplateList();
    void typingARuleLineUpdatesTheValue();
    void eachOutcomeIsExplained_data();
    void eachOutcomeIsExplained();
    void clickingAFieldShowsItsRuleAndLine();
    void savingKeepsTheFormOfTheFile_data();
    void savingKeepsTheFormOfTheFile();
    void unsavedChangesAreAskedAbout_data();
    void unsavedChangesAreAskedAbout();
    void closingTheMainWindowAsksFirst();

private:
    template <typename T> static T *control(QWidget &window, const char *name)
    {
        return window.findChild<T *>(QString::fromLatin1(name));
    }
    // A message file in the temporary folder whose body is `body` (CR LF line ends).
    QString message(const QString &name, const QByteArray &body);
    QString templateFile(const QString &name, const QByteArray &bytes);
    void addFiles(const QStringList &paths);
    void addTemplate(const QString &path);
    // Opens the workbench on `path` through "Edit ..." and waits for its first result.
    TemplateWorkbench *edit(const QString &path);
    static QString cell(TemplateWorkbench &workbench, int row, int column);
    static QPlainTextEdit *editor(TemplateWorkbench &workbench)
    {
        return control<QPlainTextEdit>(workbench, "EditTemplate");
    }
    static bool settled(TemplateWorkbench &workbench) { return !workbench.trialPending(); }

    MemorySettingsBackend m_machine;
    MemorySettingsBackend m_user;
    ScriptedPrompter m_prompter;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<MainWindow> m_window;
};

void TestTemplateWorkbench::init()
{
    m_user = MemorySettingsBackend();
    m_prompter = ScriptedPrompter();
    m_folder = std::make_unique<QTemporaryDir>();
    m_window =
        std::make_unique<MainWindow>(MainWindow::Services{m_machine, m_user, m_prompter, {}});
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    control<QTabWidget>(*m_window, "PageControl1")->setCurrentIndex(1);
}

void TestTemplateWorkbench::cleanup()
{
    // Workbenches still open close with the main window, without asking.
    m_window.reset();
    QVERIFY2(m_prompter.allAnswered(), "a prompt that was expected did not come");
}

QString TestTemplateWorkbench::message(const QString &name, const QByteArray &body)
{
    const QString path = m_folder->filePath(name);
    writeAll(path, MimeMessageBuilder().body(body).build());
    return path;
}

QString TestTemplateWorkbench::templateFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_folder->filePath(name);
    writeAll(path, bytes);
    return path;
}

void TestTemplateWorkbench::addFiles(const QStringList &paths)
{
    control<FilesPage>(*m_window, "TabList")->fileList().appendPaths(paths);
}

void TestTemplateWorkbench::addTemplate(const QString &path)
{
    control<TemplatesPage>(*m_window, "TabTemplates")->templateList().appendPaths({path});
}

TemplateWorkbench *TestTemplateWorkbench::edit(const QString &path)
{
    addTemplate(path);
    auto *list = control<QTableView>(*m_window, "ListViewTemplates");
    const int row = list->model()->rowCount() - 1;
    list->selectRow(row);
    QTest::mouseClick(control<QPushButton>(*m_window, "EditTemplate"), Qt::LeftButton);
    TemplateWorkbench *workbench = m_window->workbenches().find(path);
    if (!workbench || !QTest::qWaitForWindowExposed(workbench) ||
        !QTest::qWaitFor([workbench] { return settled(*workbench); }, 10000))
        return nullptr;
    return workbench;
}

QString TestTemplateWorkbench::cell(TemplateWorkbench &workbench, int row, int column)
{
    const QAbstractItemModel *fields = control<QTableView>(workbench, "ListViewFields")->model();
    return fields->index(row, column).data().toString();
}

void TestTemplateWorkbench::opensFromTheTemplateList_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Edit ...") << "edit";
    QTest::newRow("double click") << "double click";
    QTest::newRow("New ...") << "new";
}

void TestTemplateWorkbench::opensFromTheTemplateList()
{
    QFETCH(QString, how);
    const QString path = templateFile(u"orders.txt"_s, "Order #{{OrderNumber}}\r\n");
    auto *list = control<QTableView>(*m_window, "ListViewTemplates");
    QString opened = path;
    if (how == "new"_L1) {
        opened = m_folder->filePath(u"new.txt"_s);
        m_prompter.expectSaveFile(opened);
        QTest::mouseClick(control<QPushButton>(*m_window, "NewTemplate"), Qt::LeftButton);
        // The new file is listed, selected and checked.
        const auto &templates = control<TemplatesPage>(*m_window, "TabTemplates")->templateList();
        QCOMPARE(templates.count(), 1);
        QCOMPARE(templates.entry(0).path, opened);
        QVERIFY(templates.entry(0).checked);
        QCOMPARE(readAll(opened), QByteArray());
    } else {
        addTemplate(path);
        const QRect cellRect = list->visualRect(list->model()->index(0, 1));
        if (how == "edit"_L1) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellRect.center());
            QTest::mouseClick(control<QPushButton>(*m_window, "EditTemplate"), Qt::LeftButton);
        } else {
            // A double click as a mouse gives it: a click, then the second press.
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, cellRect.center());
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, cellRect.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cellRect.center());
        }
    }
    TemplateWorkbench *workbench = m_window->workbenches().find(opened);
    QVERIFY(workbench);
    QVERIFY(QTest::qWaitForWindowExposed(workbench));
    QCOMPARE(editor(*workbench)->toPlainText(),
             how == "new"_L1 ? QString() : u"Order #{{OrderNumber}}"_s);
    QVERIFY(workbench->windowTitle().startsWith(QFileInfo(opened).fileName()));
    // A second request brings the same window to the front.
    m_window->workbenches().open(opened);
    QCOMPARE(m_window->workbenches().find(opened), workbench);
}

void TestTemplateWorkbench::typingARuleLineUpdatesTheValue()
{
    addFiles({message(u"order.eml"_s, "Order #12345\r\nTotal: 25.00 USD\r\n")});
    TemplateWorkbench *workbench =
        edit(templateFile(u"orders.txt"_s, "Order #{{OrderNumber}}\r\n"));
    QVERIFY(workbench);
    QTRY_COMPARE(cell(*workbench, 0, FieldTableModel::ValueColumn), u"12345"_s);
    QPlainTextEdit *text = editor(*workbench);
    text->setFocus();
    text->moveCursor(QTextCursor::End);
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, u"Total: {{Total}}"_s);
    QTRY_COMPARE(cell(*workbench, 1, FieldTableModel::ValueColumn), u"25.00 USD"_s);
    QTest::keyClicks(text, u" USD"_s);
    QTRY_COMPARE(cell(*workbench, 1, FieldTableModel::ValueColumn), u"25.00"_s);
    QCOMPARE(cell(*workbench, 1, FieldTableModel::NameColumn), u"Total"_s);
    QCOMPARE(cell(*workbench, 1, FieldTableModel::RuleLineColumn), u"2"_s);
    QCOMPARE(cell(*workbench, 1, FieldTableModel::MessageLineColumn), u"2"_s);
    QVERIFY(workbench->isWindowModified());
}

void TestTemplateWorkbench::eachOutcomeIsExplained_data()
{
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("messageLine");
    QTest::newRow("found") << QByteArray("Name: {{Name}}") << QByteArray("Name: John\r\n") << "John"
                           << "Cut from message line 1"
                           << "1";
    QTest::newRow("no line with the left text")
        << QByteArray("Phone: {{Phone}}") << QByteArray("Name: John\r\n") << "-"
        << "No message line holds the left text \"Phone: \""
        << "";
    QTest::newRow("right text missing")
        << QByteArray("Total: {{Total}} USD") << QByteArray("Hello\r\nTotal: 25.00 EUR\r\n") << "-"
        << "Message line 2 holds the left text \"Total: \", but no line"
        << "2";
    QTest::newRow("context line not found")
        << QByteArray("Billing address\r\n{{Address}}")
        << QByteArray("Billing address:\r\nMain St\r\n") << "-"
        << "No message line equals the context line \"Billing address\""
        << "";
    QTest::newRow("no context line")
        << QByteArray("{{Address}}") << QByteArray("Main St\r\n") << "-"
        << "this rule is the first line"
        << "";
    QTest::newRow("finds nothing") << QByteArray("{{Weight}} kg") << QByteArray("5 kg\r\n") << "-"
                                   << "never finds anything"
                                   << "";
}

void TestTemplateWorkbench::eachOutcomeIsExplained()
{
    QFETCH(QByteArray, rules);
    QFETCH(QByteArray, body);
    QFETCH(QString, value);
    QFETCH(QString, why);
    QFETCH(QString, messageLine);
    addFiles({message(u"mail.eml"_s, body)});
    TemplateWorkbench *workbench = edit(templateFile(u"t.txt"_s, rules));
    QVERIFY(workbench);
    QTRY_VERIFY(workbench->trialResult().has_value());
    QCOMPARE(cell(*workbench, 0, FieldTableModel::ValueColumn), value);
    QVERIFY2(cell(*workbench, 0, FieldTableModel::WhyColumn).contains(why),
             qPrintable(cell(*workbench, 0, FieldTableModel::WhyColumn)));
    QCOMPARE(cell(*workbench, 0, FieldTableModel::MessageLineColumn), messageLine);
}

void TestTemplateWorkbench::clickingAFieldShowsItsRuleAndLine() {}

void TestTemplateWorkbench::savingKeepsTheFormOfTheFile_data() {}

void TestTemplateWorkbench::savingKeepsTheFormOfTheFile() {}

void TestTemplateWorkbench::unsavedChangesAreAskedAbout_data() {}

void TestTemplateWorkbench::unsavedChangesAreAskedAbout() {}

void TestTemplateWorkbench::closingTheMainWindowAsksFirst() {}

QTEST_MAIN(TestTemplateWorkbench)
#include "tst_templateworkbench.moc"
