/*
 * Opens the template workbench from the main window's template list and checks what it shows and
 * writes: field values and their explanations, colours, saved files, kept samples, find, and
 * messages from mailboxes and an IMAP folder. A test writes its mails and templates to a temporary
 * folder, lists the mails, then calls edit(), which lists the template and opens its window. The
 * workbench tries the template on a message some time after a change, so values are awaited with
 * the QTRY macros, while effects that come at once are compared directly. Each test gets a new
 * folder, window and prompter from init().
 */
#include "DovecotTestServer.h"
#include "FieldTableModel.h"
#include "FilesPage.h"
#include "ImapAccounts.h"
#include "input/FileListModel.h"
#include "mail/imap/ImapUrl.h"
#include "MailboxWriter.h"
#include "MainWindow.h"
#include "MemorySettingsBackend.h"
#include "MessageChoiceModel.h"
#include "MimeMessageBuilder.h"
#include "ModalDialog.h"
#include "ScriptedPrompter.h"
#include "TemplateEditor.h"
#include "TemplateHighlighter.h"
#include "templates/TemplateListModel.h"
#include "TemplatesPage.h"
#include "TemplateWorkbench.h"
#include "TemplateWorkbenches.h"
#include "TestEnvironment.h"

#include <memory>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTreeView>

using namespace Qt::StringLiterals;
using UnsavedChanges = Prompter::UnsavedChanges;
// Lets the enum be the type of a test data column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Prompter::UnsavedChanges)

namespace {
// A file that cannot be opened reads as empty, so a caller that needs content has to check for it,
// as opensFromTheTemplateList() does with the sample template.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check marks the test as failed but returns only from this function; the caller goes on.
// The file is closed on return, so the window can read the complete content afterwards.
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
    void templateIsColouredAsTheRulesReadIt();
    void aSelectedValueBecomesARule();
    void eachOutcomeIsExplained_data();
    void eachOutcomeIsExplained();
    void clickingAFieldShowsItsRuleAndLine();
    void savingKeepsTheFormOfTheFile_data();
    void savingKeepsTheFormOfTheFile();
    void unsavedChangesAreAskedAbout_data();
    void unsavedChangesAreAskedAbout();
    void closingTheMainWindowAsksFirst();
    void keptSampleFailsAfterAnEdit();
    void mailboxIsListedABatchAtATime();
    void findLooksInTheTextThatHadTheKeyboard();
    void followsTheInterfaceLanguage();
    void imapFolderIsListedAndTried();

private:
    // Takes the window to search, since names are looked up in the main window, in workbenches and
    // in a dialog. The type matters too: "EditTemplate" is a button in the main window and the
    // text editor in a workbench.
    template <typename T> static T *control(QWidget &window, const char *name)
    {
        return window.findChild<T *>(QString::fromLatin1(name));
    }
    // A message file in the temporary folder whose body is `body` (CR LF line ends).
    QString message(const QString &name, const QByteArray &body);
    // Writes the bytes as given, so the test decides on encoding, byte order mark and line ends.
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
    // Puts the keyboard at the end of the template (or `left` characters before it).
    static QPlainTextEdit *typeAtEnd(TemplateWorkbench &workbench, int left = 0)
    {
        QPlainTextEdit *text = editor(workbench);
        text->setFocus();
        text->moveCursor(QTextCursor::End);
        for (int i = 0; i < left; ++i)
            QTest::keyClick(text, Qt::Key_Left);
        return text;
    }

    MemorySettingsBackend m_machine;
    MemorySettingsBackend m_user;
    ScriptedPrompter m_prompter;
    // Declared before the window, so the folder and the files in it are removed only after the
    // window is gone.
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
    // Brings the template list to the front. The tests click at positions inside it, which need a
    // page that is shown and laid out.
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
    // The builder adds what makes the body a mail; the tests count message lines in the body
    // alone, from 1.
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
    // The template was appended just now, so it is the last row, whatever the list held before.
    const int row = list->model()->rowCount() - 1;
    list->selectRow(row);
    QTest::mouseClick(control<QPushButton>(*m_window, "EditTemplate"), Qt::LeftButton);
    TemplateWorkbench *workbench = m_window->workbenches().find(path);
    // Null if the window did not open, was not exposed or still had a trial pending after ten
    // seconds, so callers check the result first. No pending trial does not mean there is a value:
    // savingKeepsTheFormOfTheFile() lists no mail at all. Tests that need a value wait for it
    // themselves.
    if (!workbench || !QTest::qWaitForWindowExposed(workbench) ||
        !QTest::qWaitFor([workbench] { return settled(*workbench); }, 10000))
        return nullptr;
    return workbench;
}

// A row that does not exist yet gives an empty text and not a failure, which lets QTRY_COMPARE
// wait for a field that is still to appear.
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
    // For the last two rows `how` is also looked up among the start templates of the dialog; "new"
    // matches none of them.
    QTest::newRow("New ..., empty") << "new";
    QTest::newRow("New ..., from a sample template") << "web-shop";
}

void TestTemplateWorkbench::opensFromTheTemplateList()
{
    QFETCH(QString, how);
    const QString path = templateFile(u"orders.txt"_s, "Order #{{OrderNumber}}\r\n");
    auto *list = control<QTableView>(*m_window, "ListViewTemplates");
    QString opened = path;
    QByteArray content = "Order #{{OrderNumber}}\r\n";
    if (how == "edit"_L1 || how == "double click"_L1) {
        addTemplate(path);
        // visualRect() counts from the viewport's corner, so the mouse events go to viewport() and
        // not to the table.
        const QRect cell = list->visualRect(list->model()->index(0, 1));
        // Selects the row for "Edit ..." and is at the same time the first press of the double
        // click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        if (how == "edit"_L1) {
            QTest::mouseClick(control<QPushButton>(*m_window, "EditTemplate"), Qt::LeftButton);
        } else {
            // The second press of a double click.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        }
    } else {
        opened = m_folder->filePath(u"new.txt"_s);
        m_prompter.expectSaveFile(opened);
        // The click does not return while the dialog is open, so the second function works the
        // dialog from within that call. The file name is scripted before it for the same reason.
        withModalDialog(
            [this] {
                QTest::mouseClick(control<QPushButton>(*m_window, "NewTemplate"), Qt::LeftButton);
            },
            [&how](QDialog &dialog) {
                auto *starts = control<QListWidget>(dialog, "ListStartTemplates");
                const QList<QListWidgetItem *> items = starts->findItems(how, Qt::MatchExactly);
                // "web-shop" is found by its exact text; "new" is not found and takes row 0, the
                // empty start.
                starts->setCurrentRow(items.isEmpty() ? 0 : starts->row(items.first()));
                QTest::mouseClick(control<QPushButton>(dialog, "BitBtnOk"), Qt::LeftButton);
            });
        content = how == "new"_L1
                      ? QByteArray()
                      : readAll(TestEnvironment::binDir() + u"/templates/web-shop.txt"_s);
        // readAll() gives an empty text for a missing file, and the comparison below would then
        // expect an empty template.
        QVERIFY(how == "new"_L1 || !content.isEmpty());
        // The new file is listed, selected and checked.
        const auto &templates = control<TemplatesPage>(*m_window, "TabTemplates")->templateList();
        QCOMPARE(templates.count(), 1);
        QCOMPARE(templates.entry(0).path, opened);
        QVERIFY(templates.entry(0).checked);
    }
    QCOMPARE(readAll(opened), content);
    TemplateWorkbench *workbench = m_window->workbenches().find(opened);
    QVERIFY(workbench);
    QVERIFY(QTest::qWaitForWindowExposed(workbench));
    // The editor holds lines without CR and leaves out the file's last line end: "Order
    // #{{OrderNumber}}\r\n" shows as "Order #{{OrderNumber}}". An empty file has nothing to take
    // off, and chopped() must not be asked for more characters than there are.
    QCOMPARE(editor(*workbench)->toPlainText(),
             QString::fromUtf8(content).remove(u'\r').chopped(content.isEmpty() ? 0 : 1));
    QVERIFY(workbench->windowTitle().startsWith(QFileInfo(opened).fileName()));
    // A second request brings the same window to the front.
    QCOMPARE(m_window->workbenches().open(opened), workbench);
}

void TestTemplateWorkbench::typingARuleLineUpdatesTheValue()
{
    addFiles({message(u"order.eml"_s, "Order #12345\r\nTotal: 25.00 USD\r\n")});
    TemplateWorkbench *workbench =
        edit(templateFile(u"orders.txt"_s, "Order #{{OrderNumber}}\r\n"));
    QVERIFY(workbench);
    QTRY_COMPARE(cell(*workbench, 0, FieldTableModel::ValueColumn), u"12345"_s);
    QPlainTextEdit *text = typeAtEnd(*workbench);
    QTest::keyClick(text, Qt::Key_Return);
    // Without a right text the field takes the rest of the line, "25.00 USD". Once " USD" is typed
    // after the marker, the value ends before it and "25.00" is left.
    QTest::keyClicks(text, u"Total: {{Total}}"_s);
    QTRY_COMPARE(cell(*workbench, 1, FieldTableModel::ValueColumn), u"25.00 USD"_s);
    QTest::keyClicks(text, u" USD"_s);
    QTRY_COMPARE(cell(*workbench, 1, FieldTableModel::ValueColumn), u"25.00"_s);
    QCOMPARE(cell(*workbench, 1, FieldTableModel::NameColumn), u"Total"_s);
    // Both line columns count from 1: the rule is the second line of the template and matched the
    // second line of the mail.
    QCOMPARE(cell(*workbench, 1, FieldTableModel::RuleLineColumn), u"2"_s);
    QCOMPARE(cell(*workbench, 1, FieldTableModel::MessageLineColumn), u"2"_s);
    QVERIFY(workbench->isWindowModified());
}

// The colours of each part of a line, as the rules split it: per character, which of the
// highlighter's formats it has ("L" left text, "{" a marker, "F" field, "R" right text,
// "C" context line, "." none).
void TestTemplateWorkbench::templateIsColouredAsTheRulesReadIt()
{
    TemplateWorkbench *workbench = edit(templateFile(
        u"t.txt"_s, "Total: {{Sum}} USD\r\nBilling address\r\n{{Address}}\r\nfree text\r\n"));
    QVERIFY(workbench);
    auto *text = qobject_cast<TemplateEditor *>(editor(*workbench));
    QVERIFY(text);
    const TemplateHighlighter &colours = text->highlighter();
    // Gives one letter per character, so an expected string lines up with the template line.
    // "Total: {{Sum}} USD" has 18 characters: 7 of left text, 2 of marker, 3 of field, 2 of marker
    // and 4 of right text.
    const auto kinds = [&](int line) {
        const QTextBlock block = text->document()->findBlockByNumber(line);
        // A block's length counts its separator, which is no character of the line. A place that
        // no format range covers keeps its dot.
        QString result(block.length() - 1, u'.');
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            const QTextCharFormat &f = range.format;
            // Formats are compared by value and the first match wins, so the five have to differ
            // from one another. A question mark shows a format that is none of them.
            const QChar kind = f == colours.leftFormat()      ? u'L'
                               : f == colours.markerFormat()  ? u'{'
                               : f == colours.fieldFormat()   ? u'F'
                               : f == colours.rightFormat()   ? u'R'
                               : f == colours.contextFormat() ? u'C'
                                                              : u'?';
            for (int i = range.start; i < range.start + range.length; ++i)
                result[i] = kind;
        }
        return result;
    };
    QCOMPARE(kinds(0), u"LLLLLLL{{FFF{{RRRR"_s);
    // The next line starts with its marker, so this whole line is the context that the rule looks
    // for.
    QCOMPARE(kinds(1), u"CCCCCCCCCCCCCCC"_s);
    QCOMPARE(kinds(2), u"{{FFFFFFF{{"_s);
    QCOMPARE(kinds(3), u"........."_s);
    // Once the context rule goes, the line before it is plain text again.
    QTextCursor cursor(text->document()->findBlockByNumber(2));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    // With a right text and no left text the rule no longer uses the line before it. The colour of
    // an earlier line therefore depends on a later one, and the edit has to recolour upwards, at
    // once.
    cursor.insertText(u"{{Address}} x"_s);
    QCOMPARE(kinds(1), u"..............."_s);
}

// From the mail to a rule without leaving the window: a value selected in the message lines
// gives the rule that takes it, whose field name is typed over.
void TestTemplateWorkbench::aSelectedValueBecomesARule()
{
    addFiles({message(u"order.eml"_s, "Order #12345\r\nTotal: 25.00 USD incl. VAT\r\n")});
    TemplateWorkbench *workbench = edit(templateFile(u"t.txt"_s, "Order #{{OrderNumber}}\r\n"));
    QVERIFY(workbench);
    QTRY_COMPARE(cell(*workbench, 0, FieldTableModel::ValueColumn), u"12345"_s);
    auto *lines = control<QPlainTextEdit>(*workbench, "ViewMessageLines");
    auto *addRule = control<QPushButton>(*workbench, "AddRuleBtn");
    // No rule takes a selection over two lines.
    QTextCursor selection(lines->document());
    // Selects the whole text, so the selection runs over a line end.
    selection.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    lines->setTextCursor(selection);
    QVERIFY(!addRule->isEnabled());
    selection = QTextCursor(lines->document()->findBlockByNumber(1));
    // "Total: " is 7 characters long and "25.00" is 5, so exactly the amount is selected. The
    // first setPosition() moves the anchor as well, the second leaves it in place.
    selection.setPosition(selection.position() + 7);
    selection.setPosition(selection.position() + 5, QTextCursor::KeepAnchor);
    lines->setTextCursor(selection);
    QVERIFY(addRule->isEnabled());
    QTest::mouseClick(addRule, Qt::LeftButton);
    QPlainTextEdit *text = editor(*workbench);
    // The new rule takes the text before the value as its left text and names the field after it.
    // Only the word after the value becomes the right text; "incl. VAT" is left out.
    QCOMPARE(text->toPlainText(), u"Order #{{OrderNumber}}\nTotal: {{Total}} USD"_s);
    // The field name is left selected, so the next keys replace it: typing "Sum" renames the field
    // without touching the rest of the rule.
    QCOMPARE(text->textCursor().selectedText(), u"Total"_s);
    QTest::keyClicks(text, u"Sum"_s);
    QTRY_COMPARE(cell(*workbench, 1, FieldTableModel::ValueColumn), u"25.00"_s);
    QCOMPARE(cell(*workbench, 1, FieldTableModel::NameColumn), u"Sum"_s);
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
    // A dash stands for no value. No line came near a match, so there is no message line to show.
    QTest::newRow("no line with the left text")
        << QByteArray("Phone: {{Phone}}") << QByteArray("Name: John\r\n") << "-"
        << "No message line holds the left text \"Phone: \""
        << "";
    QTest::newRow("right text missing")
        << QByteArray("Total: {{Total}} USD") << QByteArray("Hello\r\nTotal: 25.00 EUR\r\n") << "-"
        << "Message line 2 holds the left text \"Total: \", but no line"
        << "2";
    // A context line has to equal the whole message line: the colon after "address" is enough to
    // miss it.
    QTest::newRow("context line not found")
        << QByteArray("Billing address\r\n{{Address}}")
        << QByteArray("Billing address:\r\nMain St\r\n") << "-"
        << "No message line equals the context line \"Billing address\""
        << "";
    // A rule that starts with its marker needs the template line before it as context, and the
    // first line has none.
    QTest::newRow("no context line")
        << QByteArray("{{Address}}") << QByteArray("Main St\r\n") << "-"
        << "this rule is the first line"
        << "";
    // A right text without a left text finds nothing, even in "5 kg", where it seems to fit.
    // templateIsColouredAsTheRulesReadIt() relies on the same rule.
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
    const bool base64 = value == "ERROR"_L1;
    const QString mail = m_folder->filePath(u"mail.eml"_s);
    writeAll(mail,
             MimeMessageBuilder().transferEncoding(base64 ? "base64" : "8bit").body(body).build());
    addFiles({mail});
    TemplateWorkbench *workbench = edit(templateFile(u"t.txt"_s, rules));
    QVERIFY(workbench);
    // Waits for a result and not for a value, since most rows expect the dash.
    QTRY_VERIFY(workbench->trialResult().has_value());
    QCOMPARE(cell(*workbench, 0, FieldTableModel::ValueColumn), value);
    // The expected text is only a part of the explanation; on failure the full one is printed.
    QVERIFY2(cell(*workbench, 0, FieldTableModel::WhyColumn).contains(why),
             qPrintable(cell(*workbench, 0, FieldTableModel::WhyColumn)));
    QCOMPARE(cell(*workbench, 0, FieldTableModel::MessageLineColumn), messageLine);
}

void TestTemplateWorkbench::clickingAFieldShowsItsRuleAndLine()
{
    addFiles({message(u"order.eml"_s, "Hello\r\nOrder #12345\r\nTotal: 25.00 USD\r\n")});
    TemplateWorkbench *workbench =
        edit(templateFile(u"t.txt"_s, "Order #{{OrderNumber}}\r\n\r\nTotal: {{Total}} USD\r\n"));
    QVERIFY(workbench);
    QTRY_COMPARE(cell(*workbench, 1, FieldTableModel::ValueColumn), u"25.00"_s);
    auto *fields = control<QTableView>(*workbench, "ListViewFields");
    const QRect row = fields->visualRect(fields->model()->index(1, FieldTableModel::ValueColumn));
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, row.center());
    // The rule in the template and the cut value in the message, each selected.
    QCOMPARE(editor(*workbench)->textCursor().blockNumber(), 2);
    QCOMPARE(editor(*workbench)->textCursor().selectedText(), u"Total: {{Total}} USD"_s);
    auto *lines = control<QPlainTextEdit>(*workbench, "ViewMessageLines");
    QCOMPARE(lines->textCursor().blockNumber(), 2);
    QCOMPARE(lines->textCursor().selectedText(), u"25.00"_s);
    QVERIFY(control<QLabel>(*workbench, "LabelFieldWhy")->text().contains(u"message line 3"_s));
}

void TestTemplateWorkbench::savingKeepsTheFormOfTheFile_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<QString>("lineEnd");
    QTest::newRow("UTF-16 LE, CR LF")
        << QByteArray("UTF-16LE") << QByteArray("\xFF\xFE") << u"\r\n"_s;
    QTest::newRow("UTF-16 BE, LF") << QByteArray("UTF-16BE") << QByteArray("\xFE\xFF") << u"\n"_s;
    QTest::newRow("UTF-8 with mark, CR")
        << QByteArray("UTF-8") << QByteArray("\xEF\xBB\xBF") << u"\r"_s;
    // There is no mark here, so the encoding has to be told from the bytes alone and kept for
    // saving.
    QTest::newRow("windows-1252, CR LF") << QByteArray("windows-1252") << QByteArray() << u"\r\n"_s;
}

// Saving writes the template back in the form it was read in, byte for byte.
void TestTemplateWorkbench::savingKeepsTheFormOfTheFile()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, mark);
    QFETCH(QString, lineEnd);
    // The mark is put in front by hand, because the encoder writes none unless asked. Every line
    // gets the line end, the last one too.
    const auto bytesOf = [&](const QStringList &lines) {
        QStringEncoder encoder(encoding.constData());
        return mark + QByteArray(encoder(lines.join(lineEnd) + lineEnd));
    };
    // Characters outside ASCII, so a wrong encoding changes the bytes. The euro sign is not in
    // Latin-1, and QTextDocument::toPlainText() turns the no-break space into a plain one, so
    // saving text taken from there would fail the comparison.
    const QStringList lines{u"Name: {{Name}} \u00e9"_s, u"Total:\u00a0{{Total}} \u20ac"_s};
    const QString path = templateFile(u"t.txt"_s, bytesOf(lines));
    TemplateWorkbench *workbench = edit(path);
    QVERIFY(workbench);
    // Unchanged, the file comes back as it was.
    QVERIFY(workbench->SaveBtnClick());
    QCOMPARE(readAll(path), bytesOf(lines));
    QPlainTextEdit *text = typeAtEnd(*workbench);
    // Lands on the last rule, since the editor does not show the file's last line end; saving has
    // to put that line end back.
    QTest::keyClicks(text, u" EUR"_s);
    QVERIFY(workbench->isWindowModified());
    QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!workbench->isWindowModified());
    QCOMPARE(readAll(path), bytesOf({lines[0], lines[1] + u" EUR"_s}));
}

void TestTemplateWorkbench::unsavedChangesAreAskedAbout_data()
{
    QTest::addColumn<UnsavedChanges>("answer");
    QTest::addColumn<bool>("escape");
    QTest::newRow("Save") << UnsavedChanges::Save << false;
    QTest::newRow("Discard") << UnsavedChanges::Discard << false;
    QTest::newRow("Cancel") << UnsavedChanges::Cancel << false;
    // Esc has to ask the same question as the Close button.
    QTest::newRow("Esc, then Cancel") << UnsavedChanges::Cancel << true;
}

void TestTemplateWorkbench::unsavedChangesAreAskedAbout()
{
    QFETCH(UnsavedChanges, answer);
    QFETCH(bool, escape);
    const QByteArray before = "Order #{{OrderNumber}}\r\n";
    const QString path = templateFile(u"t.txt"_s, before);
    // Turns null when the window is deleted, which is how the test sees that it closed.
    QPointer<TemplateWorkbench> workbench = edit(path);
    QVERIFY(workbench);
    QPlainTextEdit *text = typeAtEnd(*workbench);
    QTest::keyClicks(text, u"X"_s);
    m_prompter.expectUnsavedChanges(answer, u"t.txt"_s);
    if (escape)
        QTest::keyClick(text, Qt::Key_Escape);
    else
        QTest::mouseClick(control<QPushButton>(*workbench, "CloseBtn"), Qt::LeftButton);
    QVERIFY(m_prompter.allAnswered());
    const bool closes = answer != UnsavedChanges::Cancel;
    // The window may be deleted only after the click has returned, so this waits. For Cancel it
    // passes at once, as the window is still there.
    QTRY_COMPARE(workbench.isNull(), closes);
    // Save adds the typed X before the line end, which stays as it was. Discard and Cancel leave
    // the file untouched.
    QCOMPARE(readAll(path),
             answer == UnsavedChanges::Save ? QByteArray("Order #{{OrderNumber}}X\r\n") : before);
    if (!closes)
        QVERIFY(workbench->isWindowModified());
}

void TestTemplateWorkbench::closingTheMainWindowAsksFirst()
{
    const QString path = templateFile(u"t.txt"_s, "Order #{{OrderNumber}}\r\n");
    QPointer<TemplateWorkbench> workbench = edit(path);
    QVERIFY(workbench);
    editor(*workbench)->insertPlainText(u"X"_s);
    // One answer for each attempt to close. Cancel stops the main window from closing and keeps
    // the workbench; Discard lets both go.
    m_prompter.expectUnsavedChanges(UnsavedChanges::Cancel);
    QVERIFY(!m_window->close());
    QVERIFY(m_window->isVisible());
    QVERIFY(workbench);
    m_prompter.expectUnsavedChanges(UnsavedChanges::Discard);
    QVERIFY(m_window->close());
    QTRY_VERIFY(workbench.isNull());
}

void TestTemplateWorkbench::keptSampleFailsAfterAnEdit()
{
    addFiles({message(u"order 7.eml"_s, "Order #12345\r\nTotal: 25.00 USD\r\n")});
    const QString path =
        templateFile(u"t.txt"_s, "Order #{{OrderNumber}}\r\nTotal: {{Total}} USD\r\n");
    TemplateWorkbench *workbench = edit(path);
    QVERIFY(workbench);
    QTRY_COMPARE(cell(*workbench, 1, FieldTableModel::ValueColumn), u"25.00"_s);
    // Records the values found now as the expected ones, so it is clicked only after the value has
    // appeared.
    QTest::mouseClick(control<QPushButton>(*workbench, "KeepSampleBtn"), Qt::LeftButton);
    auto *samples = control<QTableView>(*workbench, "ListViewSamples");
    const QAbstractItemModel *list = samples->model();
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(list->index(0, 0).data().toString(), u"order 7.eml"_s);
    QTRY_COMPARE(list->index(0, 1).data().toString(), u"passes"_s);
    // Beside the template: the list of samples and the copy of the message.
    QVERIFY(QFileInfo::exists(path + u".samples.json"_s));
    QCOMPARE(QDir(path + u".samples"_s).entryList(QDir::Files), QStringList{u"order 7.eml"_s});

    QPlainTextEdit *text = typeAtEnd(*workbench, 1);
    QTest::keyClicks(text, u"!"_s); // "Total: {{Total}} USD!" finds nothing
    // Only Total is lost; the order number is still found, so one field differs. The kept sample
    // is tried again without a click.
    QTRY_COMPARE(list->index(0, 1).data().toString(), u"fails: fields that differ: 1"_s);
    samples->selectRow(0);
    QCOMPARE(control<QLabel>(*workbench, "LabelSampleDetails")->text(),
             u"Total: expected \"25.00\", found \"-\""_s);
    // Undo brings the rule back, and the sample passes again against the values recorded when it
    // was kept.
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(list->index(0, 1).data().toString(), u"passes"_s);
    // Removed after a question, with its copy.
    m_prompter.expectQuestion(true, u"order 7.eml"_s);
    QTest::mouseClick(control<QPushButton>(*workbench, "RemoveSampleBtn"), Qt::LeftButton);
    QCOMPARE(list->rowCount(), 0);
    // The list of files is empty both for an empty folder and for one that was removed too.
    QVERIFY(QDir(path + u".samples"_s).entryList(QDir::Files).isEmpty());
}

void TestTemplateWorkbench::findLooksInTheTextThatHadTheKeyboard()
{
    addFiles(
        {message(u"order.eml"_s, "Order #12345\r\nTotal: 25.00 USD\r\nOrder date: today\r\n")});
    TemplateWorkbench *workbench = edit(templateFile(u"t.txt"_s, "Order #{{OrderNumber}}\r\n"));
    QVERIFY(workbench);
    QTRY_VERIFY(workbench->trialResult().has_value());
    auto *lines = control<QPlainTextEdit>(*workbench, "ViewMessageLines");
    // The find strip takes the keyboard when it opens, so the workbench has to remember the text
    // that had it before.
    lines->setFocus();
    lines->moveCursor(QTextCursor::Start);
    QTest::keyClick(lines, Qt::Key_F, Qt::ControlModifier);
    auto *find = control<QLineEdit>(*workbench, "EditFind");
    QVERIFY(find->isVisible());
    QVERIFY(find->hasFocus());
    // Typed in lower case, while the mail has "Order": case does not matter to the search.
    QTest::keyClicks(find, u"order"_s);
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(lines->textCursor().blockNumber(), 0);
    QTest::keyClick(find, Qt::Key_F3);
    QCOMPARE(lines->textCursor().blockNumber(), 2);
    QCOMPARE(lines->textCursor().selectedText(), u"Order"_s);
    // Round at the end, and back with Shift+F3.
    QTest::keyClick(find, Qt::Key_F3);
    QCOMPARE(lines->textCursor().blockNumber(), 0);
    QTest::keyClick(find, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(lines->textCursor().blockNumber(), 2);
    // Esc closes the strip first, then the window.
    QPointer<TemplateWorkbench> window = workbench;
    QTest::keyClick(find, Qt::Key_Escape);
    QVERIFY(!find->isVisible());
    QVERIFY(window);
    // Sent to the message text, as the strip is hidden now. Nothing was edited, so the window
    // closes without a question.
    QTest::keyClick(lines, Qt::Key_Escape);
    QTRY_VERIFY(window.isNull());
}

void TestTemplateWorkbench::followsTheInterfaceLanguage()
{
    // The mail holds no order number, so the table has an explanation whose language can be
    // checked.
    addFiles({message(u"order.eml"_s, "Hello\r\n")});
    TemplateWorkbench *workbench = edit(templateFile(u"t.txt"_s, "Order #{{OrderNumber}}\r\n"));
    QVERIFY(workbench);
    QTRY_VERIFY(workbench->trialResult().has_value());
    auto *languages = control<QComboBox>(*m_window, "ComboBoxLang");
    const int russian = languages->findText(u"Russian"_s);
    // findText() gives -1 for an unknown entry, which would clear the choice and not switch the
    // language.
    QVERIFY(russian >= 0);
    languages->setCurrentIndex(russian);
    // Compared without waiting: an open workbench has to change its button, its title and the
    // explanations together with the main window.
    QCOMPARE(control<QPushButton>(*workbench, "SaveBtn")->text(), u"&Сохранить"_s);
    QVERIFY(workbench->windowTitle().endsWith(u"Редактор шаблона"_s));
    QVERIFY(cell(*workbench, 0, FieldTableModel::WhyColumn).startsWith(u"Ни одна строка письма"_s));
    languages->setCurrentIndex(languages->findText(u"English"_s));
    QCOMPARE(control<QPushButton>(*workbench, "SaveBtn")->text(), u"&Save"_s);
    QVERIFY(cell(*workbench, 0, FieldTableModel::WhyColumn).startsWith(u"No message line"_s));
}

// A mailbox of many messages is listed a batch at a time, as the list is scrolled.
void TestTemplateWorkbench::mailboxIsListedABatchAtATime()
{
    QList<QByteArray> messages;
    // Each body carries its own number, so the value found tells which message was tried.
    for (int i = 1; i <= 1200; ++i)
        messages << MimeMessageBuilder().body("Order #" + QByteArray::number(i) + "\r\n").build();
    const QString mbox = m_folder->filePath(u"Orders.mbox"_s);
    MailboxWriter::write(mbox, MailboxWriter::mbox(messages));
    addFiles({mbox});
    TemplateWorkbench *workbench = edit(templateFile(u"t.txt"_s, "Order #{{OrderNumber}}\r\n"));
    QVERIFY(workbench);
    // The mailbox opens and its first message is tried.
    QTRY_COMPARE(cell(*workbench, 0, FieldTableModel::ValueColumn), u"1"_s);
    auto *tree = control<QTreeView>(*workbench, "TreeMessages");
    QAbstractItemModel *choices = tree->model();
    const QModelIndex mailbox = choices->index(0, 0);
    // The mailbox is a row of the tree and its messages are rows below it. At first only one batch
    // of the 1200 is listed.
    QCOMPARE(choices->rowCount(mailbox), MessageChoiceModel::kBatch);
    QCOMPARE(tree->currentIndex(), choices->index(0, 0, mailbox));
    // Rows count from 0 and message names from 1, so row 1 is #2.
    QCOMPARE(choices->index(1, 0, mailbox).data().toString(), u"Orders.mbox#2"_s);
    // Scrolled to its end, the list asks for the next batch.
    tree->scrollToBottom();
    // The steps expected here fit a batch of 400 to 600: two batches do not go past 1200 and three
    // reach it. A size outside that range needs another number of messages.
    QTRY_COMPARE(choices->rowCount(mailbox), 2 * MessageChoiceModel::kBatch);
    tree->scrollToBottom();
    QTRY_COMPARE(choices->rowCount(mailbox), 1200);
    QVERIFY(!choices->canFetchMore(mailbox));
    // Row 1199 is the last message, which exists in the tree only after all batches are listed.
    tree->setCurrentIndex(choices->index(1199, 0, mailbox));
    QTRY_COMPARE(cell(*workbench, 0, FieldTableModel::ValueColumn), u"1200"_s);
}

// A folder on an IMAP server (a throwaway Dovecot) lists its messages on a worker thread, with
// the password the session knows; its first message is tried.
void TestTemplateWorkbench::imapFolderIsListedAndTried()
{
    DovecotTestServer server;
    // An empty text means the server runs. A text starting with "no Dovecot" skips the test, and
    // any other is a failure that is printed.
    const QString cause = server.start();
    if (cause.startsWith(u"no Dovecot"_s))
        QSKIP(qPrintable(cause));
    QVERIFY2(cause.isEmpty(), qPrintable(cause));
    QList<QByteArray> messages;
    for (int i = 1; i <= 3; ++i)
        messages << MimeMessageBuilder().body("Order #" + QByteArray::number(i) + "\r\n").build();
    // An empty text means the messages were stored.
    QCOMPARE(server.append(u"Orders"_s, messages), QString());
    const QString url = server.url(u"Orders"_s, false);
    // Gives the session the password before the folder is used, as no prompt for it is scripted
    // here.
    m_window->findChild<ImapAccounts *>()->addFolder(*ImapUrl::parse(url, nullptr),
                                                     DovecotTestServer::password(), {});
    addFiles({url});
    TemplateWorkbench *workbench = edit(templateFile(u"t.txt"_s, "Order #{{OrderNumber}}\r\n"));
    QVERIFY(workbench);
    // Connecting and listing take longer than reading a local file, so the wait is twenty seconds.
    QTRY_COMPARE_WITH_TIMEOUT(cell(*workbench, 0, FieldTableModel::ValueColumn), u"1"_s, 20000);
    auto *tree = control<QTreeView>(*workbench, "TreeMessages");
    const QModelIndex folder = tree->model()->index(0, 0);
    QCOMPARE(tree->model()->rowCount(folder), 3);
    // Messages of an IMAP folder are named by their UID. The folder was filled just now, so the
    // third message has UID 3.
    QCOMPARE(tree->model()->index(2, 0, folder).data().toString(), u"Orders;UID=3"_s);
    tree->setCurrentIndex(tree->model()->index(2, 0, folder));
    QTRY_COMPARE(cell(*workbench, 0, FieldTableModel::ValueColumn), u"3"_s);
}

// Makes a QApplication before running the tests, which widgets need.
QTEST_MAIN(TestTemplateWorkbench)
#include "tst_templateworkbench.moc"
