/*
 * Checks the samples kept beside a template, from keeping a message to checking and removing it.
 * Keeping applies the rules to a message and stores a copy of it with the resulting cells; loading
 * reads the list back; checking applies the rules of the moment to the copy and compares the cells
 * with the stored ones. The template's path ties these calls together, since the list and the
 * folder of copies are found from it. Each test therefore has a temporary folder of its own, while
 * the reseller data is shared.
 */
#include "common/MessageTranslator.h"
#include "FileContent.h"
#include "mail/mailbox/MessageSequence.h"
#include "mail/MessageLoader.h"
#include "MailboxWriter.h"
#include "MimeMessageBuilder.h"
#include "ParsingHarness.h"
#include "samples/SampleFile.h"
#include "samples/TemplateSamples.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Status = SampleCheck::Status;
// Lets the table of the check test hold a status in a column.
Q_DECLARE_METATYPE(Status)

// Samples beside a template: kept with the cells the template gives, checked again with the
// template as it changes; the list file and the copies, including what goes wrong with them.
class TestTemplateSamples : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void check_data();
    void check();
    void keptAgainReplacesItsCells();
    void anotherMessageOfTheSameNameGetsANumber();
    void samplesMoveWithTheTemplate();
    void messagesOfAnMboxEachKeepACopy();
    void damagedListFile_data();
    void damagedListFile();
    void missingCopy();
    void removeTakesTheCopyAlong();

private:
    // Qt Test runs all slots on one object, so they share this harness; the tests only take the
    // resellers from it.
    ParsingHarness m_harness; // the shipped reseller data
};

namespace {

// Returns the source text, so the errors below can be compared in the wording of the code.
class English : public MessageTranslator {
public:
    QString translate(const QString &text) const override { return text; }
};

QByteArray orderMail(const QByteArray &body)
{
    return MimeMessageBuilder().body(body).build();
}

LoadedMessage messageOf(const QByteArray &bytes, const QString &name = u"order.eml"_s)
{
    // This is the name of the loaded message; a sample gets its name from a separate argument of
    // keep.
    return MessageLoader::fromBytes(bytes, name);
}

// Gives one text per difference, as field|expected|found. "(none)" tells a field without any cell
// from one whose cell is "-", which is what a rule that finds nothing leaves.
QStringList describedDifferences(const SampleCheck &check)
{
    QStringList texts;
    for (const FieldDifference &d : check.differences)
        texts << d.field + u'|' + d.expected + u'|' + d.found.value_or(u"(none)"_s);
    return texts;
}

} // namespace

void TestTemplateSamples::check_data()
{
    // keptWith holds the rules at the time the sample is kept, checkedWith those at the time it is
    // checked.
    QTest::addColumn<QStringList>("keptWith");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("checkedWith");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QStringList>("differences"); // field|expected|found

    const QStringList orders = {"Order: {{Order}}", "Total: {{Total}} EUR", "Name: {{Name}}"};
    const QByteArray mail = orderMail("Order: 1001\r\nTotal: 25.00 EUR\r\nName: Ann\r\n");
    QTest::newRow("the same template passes")
        << orders << mail << orders << Status::Passed << QStringList{};
    // The mail says EUR, so the rule with USD finds nothing. The field is still in the template,
    // hence a cell with "-".
    QTest::newRow("a changed rule that gives another cell")
        << orders << mail
        << QStringList{"Order: {{Order}}", "Total: {{Total}} USD", "Name: {{Name}}"}
        << Status::Failed << QStringList{"Total|25.00|-"};
    // Without its rule the field has no cell at all, so the found value is absent and not "-".
    QTest::newRow("a field no longer in the template")
        << orders << mail << QStringList{"Order: {{Order}}", "Total: {{Total}} EUR"}
        << Status::Failed << QStringList{"Name|Ann|(none)"};
    // The comparison goes through the stored fields. City was not among them when the sample was
    // kept, so it is passed over.
    QTest::newRow("a new field the sample does not know is no failure")
        << orders << mail << (orders + QStringList{"City: {{City}}"}) << Status::Passed
        << QStringList{};
    // Two rules fill the same field, and only the one for the Total line fits this mail. The rules
    // change places but the field still shows 25.00, so the comparison must go by the field's
    // final value and not by the position of a rule.
    QTest::newRow("a repeated field is compared as the row shows it")
        << QStringList{"Amount: {{Total}}", "Total: {{Total}} EUR"} << mail
        << QStringList{"Total: {{Total}} EUR", "Amount: {{Total}}"} << Status::Passed
        << QStringList{};
    // Being skipped is a result as well: such a message can be kept, and it passes as long as it
    // is skipped again.
    QTest::newRow("a message a reseller filter skips stays skipped")
        << orders << FileContent::of(ParsingHarness::mail(u"resellers/avangate-refund.eml"_s))
        << orders << Status::Passed << QStringList{};
    const QString shareit = ParsingHarness::mail(u"resellers/shareit-order.eml"_s);
    const QStringList shareitTemplate = {"Quantity  =  {{Quantity}}", "Total = {{Total}} USD"};
    // The new Total rule asks for a text that the mail does not have, hence "-". The Quantity rule
    // has other blanks round its = and is not reported, so both spellings must give the same cell.
    QTest::newRow("reseller steps: ShareIt rewrites count")
        << shareitTemplate << FileContent::of(shareit)
        << QStringList{"Quantity = {{Quantity}}", "Total amount = {{Total}} USD"} << Status::Failed
        << QStringList{"Total|98.00|-"};
}

void TestTemplateSamples::check()
{
    QFETCH(QStringList, keptWith);
    QFETCH(QByteArray, message);
    QFETCH(QStringList, checkedWith);
    QFETCH(Status, status);
    QFETCH(QStringList, differences);

    const QTemporaryDir folder;
    const QString templatePath = folder.filePath(u"orders.txt"_s);
    FileContent::write(templatePath, keptWith.join(u'\n').toUtf8());
    const TemplateSamples::Kept kept =
        TemplateSamples::keep(templatePath, keptWith, messageOf(message), u"order.eml"_s,
                              m_harness.resellers(), false, English());
    QCOMPARE(kept.error, QString());
    // The folder is new, so there is no earlier sample that could be replaced.
    QVERIFY(!kept.replaced);

    const TemplateSamples::Loaded loaded = TemplateSamples::load(templatePath, English());
    QCOMPARE(loaded.error, QString());
    // From here on the sample is the one that went through the list file, so the check also covers
    // what the list stores.
    QCOMPARE(loaded.samples, QList<Sample>{kept.sample});
    // The check takes the rules as an argument; the template's path only has to lead to the copy.
    const SampleCheck result = TemplateSamples::check(
        templatePath, loaded.samples.first(), checkedWith, m_harness.resellers(), English());
    QCOMPARE(result.status, status);
    QCOMPARE(describedDifferences(result), differences);
}

// The same message kept twice is one sample: it takes the cells of the later rules but keeps its
// first name.
void TestTemplateSamples::keptAgainReplacesItsCells()
{
    const QTemporaryDir folder;
    const QString templatePath = folder.filePath(u"orders.txt"_s);
    const LoadedMessage message = messageOf(orderMail("Total: 5 EUR\r\n"));
    const QStringList before = {"Total: {{Total}} USD"};
    const QStringList after = {"Total: {{Total}} EUR"};
    // The mail says EUR, so the rule with USD leaves "-". The extra parentheses round the list
    // keep the macro from splitting it at the comma inside the braces.
    QCOMPARE(TemplateSamples::keep(templatePath, before, message, u"a.eml"_s, m_harness.resellers(),
                                   false, English())
                 .sample.fields,
             (QList<FieldValue>{{"Total", "-"}}));
    const TemplateSamples::Kept again = TemplateSamples::keep(
        templatePath, after, message, u"b.eml"_s, m_harness.resellers(), false, English());
    // The message itself decides what is replaced, not the name: b.eml is offered this time, and
    // a.eml stays.
    QVERIFY(again.replaced);
    QCOMPARE(again.sample.name, u"a.eml"_s);
    const QList<Sample> samples = TemplateSamples::load(templatePath, English()).samples;
    QCOMPARE(samples.size(), 1);
    QCOMPARE(samples.first().fields, (QList<FieldValue>{{"Total", "5"}}));
    // There is no second copy, and the list file does not lie in this folder.
    QCOMPARE(QDir(TemplateSamples::folderPath(templatePath)).entryList(QDir::Files),
             QStringList{u"a.eml"_s});
}

void TestTemplateSamples::anotherMessageOfTheSameNameGetsANumber()
{
    const QTemporaryDir folder;
    const QString templatePath = folder.filePath(u"orders.txt"_s);
    // No template file is written here: keeping needs the path and the rules, not the file itself.
    const QStringList rules = {"Total: {{Total}}"};
    QStringList names;
    QStringList copies;
    // The bodies differ, which makes these two messages; an equal one would replace the first
    // sample.
    for (const QByteArray &body : {QByteArray("Total: 1\r\n"), QByteArray("Total: 2\r\n")}) {
        const TemplateSamples::Kept kept =
            TemplateSamples::keep(templatePath, rules, messageOf(orderMail(body)), u"order.eml"_s,
                                  m_harness.resellers(), false, English());
        QCOMPARE(kept.error, QString());
        names << kept.sample.name;
        copies << kept.sample.message;
    }
    // The number follows the whole name of the sample, but in the copy's file name it goes before
    // the suffix, so that the copy is still an .eml file. The stored paths begin at the template's
    // folder.
    QCOMPARE(names, (QStringList{"order.eml", "order.eml (2)"}));
    QCOMPARE(copies,
             (QStringList{"orders.txt.samples/order.eml", "orders.txt.samples/order (2).eml"}));
}

// The copies and the list go along with the template; the original message may be gone.
void TestTemplateSamples::samplesMoveWithTheTemplate()
{
    const QTemporaryDir first;
    const QString original = first.filePath(u"order.eml"_s);
    FileContent::write(original, orderMail("Order: 7\r\n"));
    const QString templatePath = first.filePath(u"orders.txt"_s);
    const QStringList rules = {"Order: {{Order}}"};
    FileContent::write(templatePath, rules.join(u'\n').toUtf8());
    MessageLoadResult loaded = MessageLoader::load(original);
    QVERIFY(loaded.ok());
    QCOMPARE(TemplateSamples::keep(templatePath, rules, loaded.message(), u"order.eml"_s,
                                   m_harness.resellers(), false, English())
                 .error,
             QString());
    // With the original gone, the check below has nothing but the copy to read.
    QVERIFY(QFile::remove(original));

    const QTemporaryDir second;
    // The target is a new name inside the second folder, because QDir::rename does not replace a
    // folder that exists.
    const QString moved = second.filePath(u"moved"_s);
    QVERIFY(QDir().rename(first.path(), moved));
    const QString movedTemplate = moved + u"/orders.txt"_s;
    const QList<Sample> samples = TemplateSamples::load(movedTemplate, English()).samples;
    QCOMPARE(samples.size(), 1);
    // The old path no longer exists, so this can pass only if the copy is found from the
    // template's new place.
    const SampleCheck result = TemplateSamples::check(movedTemplate, samples.first(), rules,
                                                      m_harness.resellers(), English());
    QCOMPARE(result.status, Status::Passed);
    QVERIFY(QDir().rename(moved, first.path())); // for the temporary folder's clean-up
}

void TestTemplateSamples::messagesOfAnMboxEachKeepACopy()
{
    const QTemporaryDir folder;
    const QString mbox = folder.filePath(u"Inbox"_s);
    // The body line "From here" begins like the line that separates messages in an mbox, so it has
    // to be quoted there.
    MailboxWriter::write(mbox, MailboxWriter::mbox({orderMail("Order: 1\r\nFrom here\r\n"),
                                                    orderMail("Order: 2\r\n")}));
    const QString templatePath = folder.filePath(u"orders.txt"_s);
    const QStringList rules = {"Order: {{Order}}"};
    const std::unique_ptr<MessageSequence> messages = MessageSequence::open(mbox, u"Inbox"_s);
    // The loop ends when next has no further message. The caption, such as "Inbox#1", is handed on
    // as the name of the sample.
    while (const std::optional<SourceMessage> source = messages->next()) {
        MessageLoadResult loaded = source->load();
        QVERIFY(loaded.ok());
        const TemplateSamples::Kept kept =
            TemplateSamples::keep(templatePath, rules, loaded.message(), source->caption,
                                  m_harness.resellers(), false, English());
        QCOMPARE(kept.error, QString());
    }
    const QList<Sample> samples = TemplateSamples::load(templatePath, English()).samples;
    QStringList described;
    for (const Sample &sample : samples) {
        described << sample.name + u" -> "_s + sample.message + u": "_s +
                         sample.fields.first().value;
        // A sample tied to the other message's copy would find the wrong order number and fail
        // here.
        QCOMPARE(
            TemplateSamples::check(templatePath, sample, rules, m_harness.resellers(), English())
                .status,
            Status::Passed);
    }
    // This also fixes the number of samples, so a mailbox that gave no messages would not slip
    // through the loops. The # of the caption becomes a - in the file name.
    QCOMPARE(described, (QStringList{"Inbox#1 -> orders.txt.samples/Inbox-1.eml: 1",
                                     "Inbox#2 -> orders.txt.samples/Inbox-2.eml: 2"}));
    // The copy is the message as a file of its own holds it: its "From " line unquoted.
    QVERIFY(FileContent::of(folder.filePath(u"orders.txt.samples/Inbox-1.eml"_s))
                .contains("\r\nFrom here\r\n"));
}

void TestTemplateSamples::damagedListFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("cause");

    // The array is cut off, so the cause has to say where reading stopped. Qt Test stores a plain
    // literal as a QString, which fits the column.
    QTest::newRow("not JSON") << QByteArray("{\"samples\": [") << "at character";
    // This is valid JSON, but the key is "sample" and not "samples".
    QTest::newRow("no list of samples")
        << QByteArray("{\"sample\": []}") << "it holds no list of samples.";
    // The first sample is complete, since an empty list of fields will do; the second has no such
    // list. The message counts samples from 1.
    QTest::newRow("a sample without fields")
        << QByteArray("{\"samples\": [{\"name\": \"a\", \"message\": \"a.eml\", \"fields\": []},"
                      " {\"name\": \"b\", \"message\": \"b.eml\"}]}")
        << "sample 2 lacks its name, its message or its list of fields.";
}

// A damaged list is named with its cause and never overwritten: keeping refuses.
void TestTemplateSamples::damagedListFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, cause);

    const QTemporaryDir folder;
    const QString templatePath = folder.filePath(u"orders.txt"_s);
    const QString list = TemplateSamples::listPath(templatePath);
    // The content is written directly to the place where load and keep look for the list.
    FileContent::write(list, content);
    const QString named =
        u"The samples file \""_s + QDir::toNativeSeparators(list) + u"\" cannot be used: "_s;
    const TemplateSamples::Loaded loaded = TemplateSamples::load(templatePath, English());
    QVERIFY2(loaded.error.startsWith(named), qPrintable(loaded.error));
    QVERIFY2(loaded.error.contains(cause), qPrintable(loaded.error));

    const TemplateSamples::Kept kept = TemplateSamples::keep(
        templatePath, {"Order: {{Order}}"}, messageOf(orderMail("Order: 1\r\n")), u"a.eml"_s,
        m_harness.resellers(), false, English());
    // Keeping passes on the cause that loading gives, with its own words in front.
    QCOMPARE(kept.error, u"The sample was not kept: "_s + loaded.error);
    QCOMPARE(FileContent::of(list), content);
    // The refusal leaves no copy behind, not even an empty folder for one.
    QVERIFY(!QFileInfo::exists(TemplateSamples::folderPath(templatePath)));
}

void TestTemplateSamples::missingCopy()
{
    const QTemporaryDir folder;
    const QString templatePath = folder.filePath(u"orders.txt"_s);
    const QStringList rules = {"Order: {{Order}}"};
    const TemplateSamples::Kept kept =
        TemplateSamples::keep(templatePath, rules, messageOf(orderMail("Order: 1\r\n")), u"a.eml"_s,
                              m_harness.resellers(), false, English());
    // The stored path is relative to the template's folder, which is the temporary one here.
    const QString copy = folder.filePath(kept.sample.message);
    QVERIFY(QFile::remove(copy));
    const SampleCheck result =
        TemplateSamples::check(templatePath, kept.sample, rules, m_harness.resellers(), English());
    // Without the copy there are no cells to compare, so this is a status of its own and not a
    // failed check.
    QCOMPARE(result.status, Status::Unreadable);
    QCOMPARE(result.error, u"The copy of the sample \"a.eml\" cannot be read: \""_s +
                               QDir::toNativeSeparators(copy) + u"\": No such file or directory"_s);
}

void TestTemplateSamples::removeTakesTheCopyAlong()
{
    const QTemporaryDir folder;
    const QString templatePath = folder.filePath(u"orders.txt"_s);
    const QStringList rules = {"Order: {{Order}}"};
    // Each body holds the name of its sample, because two equal messages would end up as one
    // sample.
    for (const char *name : {"a.eml", "b.eml"}) {
        TemplateSamples::keep(templatePath, rules,
                              messageOf(orderMail(QByteArray("Order: ") + name + "\r\n")),
                              QString::fromLatin1(name), m_harness.resellers(), false, English());
    }
    QCOMPARE(TemplateSamples::remove(templatePath, u"a.eml"_s, English()), QString());
    const QList<Sample> samples = TemplateSamples::load(templatePath, English()).samples;
    QCOMPARE(samples.size(), 1);
    QCOMPARE(samples.first().name, u"b.eml"_s);
    // The list and the folder are both looked at, as an entry and its copy have to go together.
    QCOMPARE(QDir(TemplateSamples::folderPath(templatePath)).entryList(QDir::Files),
             QStringList{u"b.eml"_s});
    // A name that is not in the list is no error, so removing a sample twice does no harm.
    QCOMPARE(TemplateSamples::remove(templatePath, u"no such sample"_s, English()), QString());
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestTemplateSamples)
#include "tst_templatesamples.moc"
