/*
 * Takes the reseller messages in the data folder through the reseller steps and compares the
 * resulting row with the .cells.json file beside the message. fixture() fixes the order: the
 * sender gives the reseller, the code page step runs, the subject filter may end the test, then
 * come the reseller's own cells, the normalised text and the rules. The rules and the message
 * lines are changed in place as the scan goes on, so a rule sees what the earlier ones left.
 */
#include "common/TextCodec.h"
#include "lang/TLangChanger.h"
#include "parsing/CodePageReread.h"
#include "parsing/ResellerCells.h"
#include "parsing/ResellerDataLoader.h"
#include "parsing/ResellerRewrites.h"
#include "parsing/ResellerTag.h"
#include "parsing/RussianTextNormaliser.h"
#include "parsing/SubjectFilter.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks the reseller fixtures and their expected cells against the reseller steps. The message
// loader and the rule scan are stood in for by the least that these fixtures need: header
// fields read from unfolded header lines, a quoted-printable or 8-bit body, and rules that take
// the first matching line (prefix, delimited and context rules, with the reseller rewrites and
// the soft-space repair, without soft-break joining or the "?" replacement, which no fixture
// needs). The end-to-end test through the real loader and rule scan takes the same fixtures.
namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray decodedQuotedPrintable(QByteArray text)
{
    // Soft line breaks go first, or the loop would take their CR and LF for two hex digits.
    text.replace("=\r\n", "");
    QByteArray decoded;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "=3D" becomes "=": the two digits are read as 61 and skipped. An equals sign with fewer
        // than two bytes after it is copied as it is.
        if (text[i] == '=' && i + 2 < text.size()) {
            decoded.append(char(text.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
        } else {
            decoded.append(text[i]);
        }
    }
    return decoded;
}

// What the message loader gives for these fixtures.
LoadedMessage loaded(const QByteArray &bytes)
{
    LoadedMessage message;
    message.bytes = bytes;
    message.extension = u".eml"_s;
    // Relies on CRLF line ends and an empty line after the header; that empty line stays in the
    // header part.
    const qsizetype bodyStart = bytes.indexOf("\r\n\r\n") + 4;
    const QString header = QString::fromLatin1(bytes.left(bodyStart));
    const auto field = [&](const QString &name) {
        const QRegularExpression line(u"^"_s + name + u": *(.*)$"_s,
                                      QRegularExpression::MultilineOption);
        return line.match(header).captured(1).trimmed();
    };
    // Takes what stands between the last "<" and the next ">", or the whole field if it has no
    // brackets.
    message.from = field(u"From"_s).section(u'<', -1).section(u'>', 0, 0);
    message.subject = field(u"Subject"_s);
    message.date = QDateTime::fromString(field(u"Date"_s), Qt::RFC2822Date).toLocalTime();
    static const QRegularExpression charset(u"charset=\"?([^\";]+)"_s);
    message.charset = charset.match(field(u"Content-Type"_s)).captured(1);
    message.transferEncoding = field(u"Content-Transfer-Encoding"_s);
    QByteArray body = bytes.mid(bodyStart);
    if (message.transferEncoding == u"quoted-printable"_s)
        body = decodedQuotedPrintable(body);
    // Read as UTF-8 whatever the charset says; the raw bytes and the charset go along in the
    // message that CodePageReread gets.
    message.lines = TextCodec::splitLines(QString::fromUtf8(body));
    return message;
}

struct Rule {
    QString left;
    QString field;
    QString right;
    QString context; // the context line of a context rule
};

std::optional<Rule> rule(const QStringList &rules, qsizetype index)
{
    const QString &line = rules[index];
    const qsizetype open = line.indexOf(u"{{"_s);
    const qsizetype close = line.indexOf(u"}}"_s);
    if (open < 0 || close < 0)
        return std::nullopt;
    // "Total: {{Total}} USD" has open = 7 and close = 14: left is "Total: ", the field is mid(9,
    // 5) and right is " USD".
    Rule rule{line.left(open), line.mid(open + 2, close - open - 2), line.mid(close + 2), {}};
    const QString previous = index > 0 ? rules[index - 1] : QString();
    // A placeholder alone on its line takes the line above as its context, unless that line holds
    // a placeholder itself. On the first line the context stays empty and the rule finds nothing.
    if (rule.left.isEmpty() && rule.right.isEmpty() && !previous.contains(u"{{"_s) &&
        !previous.contains(u"}}"_s))
        rule.context = previous;
    return rule;
}

QString prepared(QStringList &lines, qsizetype i, Reseller reseller, const ResellerHooks &hooks)
{
    QString &line = lines[i];
    // The first rewrite still sees the "=20" and the second the repaired text. The line is changed
    // in the list itself, so the next rule starts from this form and the steps run on it again.
    hooks.rewriteLineBeforeRepair(reseller, line);
    if (line.contains(u"=20"_s) && !line.contains(u"INVOICE_LINK"_s))
        line.replace(u"=20"_s, u" "_s);
    hooks.rewriteLineAfterRepair(reseller, line);
    return line;
}

QString cell(const Rule &rule, QStringList &lines, Reseller reseller, const ResellerHooks &hooks)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = prepared(lines, i, reseller, hooks);
        const qsizetype left = rule.left.isEmpty() ? -1 : line.indexOf(rule.left);
        const qsizetype right = rule.right.isEmpty() ? -1 : line.indexOf(rule.right);
        if (left >= 0 && (right >= 0 || rule.right.isEmpty())) {
            const qsizetype start = left + rule.left.size();
            // The right part is searched from the start of the line and may come before the value;
            // mid() takes a negative length as the rest of the line, hence the 0.
            return rule.right.isEmpty() ? line.mid(start)
                                        : line.mid(start, std::max<qsizetype>(0, right - start));
        }
        if (left < 0 && !rule.context.isEmpty() && line == rule.context) {
            // The value is a copy of the next line, not yet prepared for this rule, and empty
            // after the last line; blanking it leaves the message as it is.
            QString value = i + 1 < lines.size() ? lines[i + 1] : QString();
            hooks.blankContextValue(reseller, value);
            return value;
        }
    }
    return u"-"_s;
}

} // namespace

class TestResellerFixtures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fixture_data();
    void fixture();

private:
    ResellerData m_data;
};

void TestResellerFixtures::initTestCase()
{
    const TLangChanger translator;
    const ResellerDataLoader::Result shipped =
        ResellerDataLoader::forThisProgram(translator).load();
    QCOMPARE(shipped.problem, QString());
    m_data = shipped.data;
}

void TestResellerFixtures::fixture_data()
{
    QTest::addColumn<QString>("path");
    const QDir folder(TestEnvironment::dataDir() + u"/mail/resellers"_s);
    const QStringList names = folder.entryList({u"*.eml"_s}, QDir::Files, QDir::Name);
    QCOMPARE(names.size(), 8);
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
}

void TestResellerFixtures::fixture()
{
    QFETCH(QString, path);
    const QJsonObject expected =
        QJsonDocument::fromJson(readAll(path.chopped(4) + u".cells.json"_s)).object();
    QVERIFY(!expected.isEmpty());
    QFile templateFile(TestEnvironment::dataDir() + u'/' + expected[u"template"_s].toString());
    QVERIFY(templateFile.open(QIODevice::ReadOnly));
    QStringList rules =
        TextCodec::splitLines(TextCodec::decodeWithByteOrderMark(templateFile.readAll()));

    LoadedMessage message = loaded(readAll(path));
    const ResellerTag tag = ResellerTag::forSender(m_data, message.from);
    QCOMPARE(CodePageReread::apply(tag.reseller(), message), std::nullopt);
    if (expected[u"skipped"_s].toBool()) {
        QVERIFY(SubjectFilter::skips(tag.reseller(), message.subject));
        return;
    }
    QVERIFY(!SubjectFilter::skips(tag.reseller(), message.subject));

    QList<std::pair<QString, QString>> row{{u"From"_s, tag.text()}};
    for (const ResellerCell &cell :
         ResellerCells::forMessage(tag.reseller(), message.subject, message.date))
        row.append({cell.title, cell.value});
    RussianTextNormaliser(m_data).normalise(tag.reseller(), message.lines);
    const ResellerRewrites hooks;
    for (qsizetype index = 0; index < rules.size(); ++index) {
        // Rewritten before it is cut up, and in place: a context rule on the next line then
        // compares with the rewritten form.
        hooks.rewriteRuleLine(tag.reseller(), rules[index]);
        if (const std::optional<Rule> found = rule(rules, index))
            row.append({found->field, cell(*found, message.lines, tag.reseller(), hooks)});
    }

    QList<std::pair<QString, QString>> expectedRow;
    for (const QJsonValue pair : expected[u"cells"_s].toArray())
        expectedRow.append({pair[0].toString(), pair[1].toString()});
    // Lists of pairs keep the order and repeated titles, so both are checked.
    QCOMPARE(row, expectedRow);
}

QTEST_GUILESS_MAIN(TestResellerFixtures)
#include "tst_resellerfixtures.moc"
