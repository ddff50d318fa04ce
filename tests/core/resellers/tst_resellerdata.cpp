/*
 * Checks how the reseller tables are read from JSON: what the parser refuses, which file the
 * loader picks, and what the installed table file holds. Before each test, and before each data
 * row, init() builds a fresh pair of temporary folders, one with a valid shipped file and one
 * empty for the user's file. The loader and fallback tests change those folders and then call
 * loader(). The tests whose names begin with "shipped" ignore the folders and read the program's
 * real data through shipped(), while unusableText() hands bytes straight to the parser.
 */
#include "lang/LanguageChanger.h"
#include "resellers/ResellerDataLoader.h"
#include "resellers/ResellerDataParser.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// A complete table file whose only sender row has the given address.
QByteArray tables(const QString &address)
{
    // The address is put in as it is, without JSON escaping, so a quote or backslash in it would
    // break the file. An empty address still gives valid JSON, which the "empty address" row
    // relies on.
    return uR"json({
  "senderAddresses": [ {"address": "%1", "tag": "PayPro"} ],
  "productTitleRows": [ {"test": "Тест — Word", "replacement": "Word"} ],
  "linkHosts": {"userInfo": "info.example.org", "shopRating": "rating.example.org"},
  "softkeySuffixes": [ "(описание)" ],
  "productCodes": [ {"fragment": "Word", "code": "WRD"} ]
})json"_s.arg(address)
        .toUtf8();
}

bool write(const QString &path, const QByteArray &bytes)
{
    // The file is closed when the function returns, so the bytes are flushed before a caller
    // starts to load them. A short write counts as a failure too.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString firstAddress(const ResellerData &data)
{
    // first() must not be called on an empty list, so a load without senders gives an empty string
    // here and shows up as a failed comparison instead of a crash.
    return data.senderAddresses().isEmpty() ? QString() : data.senderAddresses().first().address;
}
} // namespace

class TestResellerData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void shippedSendersInTableOrder();
    void shippedProductTitleRows();
    void shippedSuffixesAndHosts();
    void shippedProductCodes();
    void unusableText_data();
    void unusableText();
    void userFileReplacesShippedFile();
    void unusableUserFileFallsBackToShippedFile_data();
    void unusableUserFileFallsBackToShippedFile();
    void missingShippedFile();
    void brokenShippedFile();

private:
    ResellerDataLoader loader() const;
    ResellerData shipped();

    LanguageChanger m_translator;
    // Held by pointer so that init() can replace the folders; the assignment deletes the previous
    // folder together with whatever a test left in it.
    std::unique_ptr<QTemporaryDir> m_shipped;
    std::unique_ptr<QTemporaryDir> m_user;
};

void TestResellerData::init()
{
    m_shipped = std::make_unique<QTemporaryDir>();
    m_user = std::make_unique<QTemporaryDir>();
    // The user folder stays empty here, so a test that writes nothing into it loads the shipped
    // address. The differing addresses tell the tests which file was used.
    QVERIFY(write(m_shipped->filePath(u"resellers.json"_s), tables(u"shipped@example.org"_s)));
}

ResellerDataLoader TestResellerData::loader() const
{
    // The shipped folder is passed with a trailing slash and the user folder without one. The
    // slash reappears in the message that missingShippedFile() expects.
    return ResellerDataLoader({m_shipped->path() + u'/'}, m_user->path(), m_translator);
}

ResellerData TestResellerData::shipped()
{
    const ResellerDataLoader::Result loaded =
        ResellerDataLoader::forThisProgram(m_translator).load();
    // A problem is only printed here and does not stop the test; the row counts checked by the
    // callers are what fail when the data is incomplete.
    if (!loaded.problem.isEmpty())
        qWarning("%s", qPrintable(loaded.problem));
    return loaded.data;
}

void TestResellerData::shippedSendersInTableOrder()
{
    const ResellerData data = shipped();
    QList<Reseller> resellers;
    for (const ResellerData::SenderAddress &row : data.senderAddresses())
        resellers << row.reseller;
    const auto A = Reseller::Avangate, S = Reseller::Shareit, P = Reseller::PayPro,
               L = Reseller::AllSoft, K = Reseller::SoftKey;
    // Comparing whole lists pins both the order and the number of rows, here 2 + 3 + 1 + 4 + 2 =
    // 12. Order matters because the first matching row decides the reseller. The extra parentheses
    // keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(resellers, (QList<Reseller>{A, A, S, S, S, P, L, L, L, L, K, K}));
}

void TestResellerData::shippedProductTitleRows()
{
    const QList<ResellerData::ProductTitleRow> rows = shipped().productTitleRows();
    QCOMPARE(rows.size(), 17);
    // Each test title is Cyrillic words, a long dash or a hyphen, and one last word, which must
    // equal the replacement. "Тест — Word" captures "—" and "Word".
    static const QRegularExpression shape(u"^[А-Яа-яЁё ]+ (—|-) (\\w+)$"_s);
    int emDashes = 0;
    for (const ResellerData::ProductTitleRow &row : rows) {
        const QRegularExpressionMatch match = shape.match(row.test);
        QVERIFY2(match.hasMatch(), qPrintable(row.test));
        QCOMPARE(match.captured(2), row.replacement);
        emDashes += match.captured(1) == u"—"_s;
    }
    // Both kinds of dash must stay in the table: with 17 rows, 8 or 9 long dashes leave 9 or 8
    // hyphens. An edit that made all dashes alike would fail here.
    QVERIFY(emDashes >= 8 && emDashes <= 9);
}

void TestResellerData::shippedSuffixesAndHosts()
{
    const ResellerData data = shipped();
    QCOMPARE(data.softkeySuffixes().size(), 3);
    // The letter searched for is the Cyrillic one, so a suffix garbled by a wrong decoding fails
    // even when its brackets are intact.
    for (const QString &suffix : data.softkeySuffixes())
        QVERIFY2(suffix.startsWith(u'(') && suffix.endsWith(u')') && suffix.contains(u'а'),
                 qPrintable(suffix));
    // Only a bare host name passes: the slash rules out a scheme or a path, the question mark a
    // query.
    for (const QString &host : {data.linkHosts().userInfo, data.linkHosts().shopRating})
        QVERIFY2(!host.isEmpty() && !host.contains(u'/') && !host.contains(u'?'), qPrintable(host));
}

void TestResellerData::shippedProductCodes()
{
    const QList<ResellerData::ProductCode> codes = shipped().productCodes();
    QCOMPARE(codes.size(), 12);
    QMap<QString, int> rowsPerCode;
    static const QRegularExpression shape(u"^[A-Z]{3,5}$"_s);
    for (const ResellerData::ProductCode &row : codes) {
        QVERIFY2(shape.match(row.code).hasMatch(), qPrintable(row.code));
        ++rowsPerCode[row.code];
    }
    QCOMPARE(rowsPerCode.size(), 10);
    // Ten codes over twelve rows leave two rows to spare, so two codes with two rows each means
    // that the other eight have one: 2 × 2 + 8 = 12.
    QCOMPARE(rowsPerCode.values().count(2), 2);
    // Two fragments stand inside longer ones: one pair shares its code, in the other the
    // longer fragment comes later so that its own code wins.
    int sameCode = 0, laterLonger = 0;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        for (qsizetype j = 0; j < codes.size(); ++j) {
            // From here on fragment i stands inside fragment j. Two equal fragments would be met
            // in both directions, so they would either raise sameCode by two or reach the QFAIL.
            if (i == j || !codes[j].fragment.contains(codes[i].fragment))
                continue;
            if (codes[i].code == codes[j].code)
                ++sameCode;
            else if (j > i)
                ++laterLonger;
            else
                QFAIL("a longer fragment stands before the one it contains");
        }
    }
    QCOMPARE(sameCode, 1);
    QCOMPARE(laterLonger, 1);
}

void TestResellerData::unusableText_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("cause");
    const QByteArray good = tables(u"a@example.org"_s);
    // Renames a key in a copy of the valid file, so each row differs from usable data in one place
    // and the good bytes stay intact for the next row.
    const auto without = [&](const char *name) {
        QByteArray json = good;
        return json.replace(name, "unknown");
    };
    // Only the fixed part of the message is expected, because the words around it depend on the
    // JSON reader's own error.
    QTest::newRow("not JSON") << QByteArray("{ \"senderAddresses\": [") << u" at offset "_s;
    QTest::newRow("not an object") << QByteArray("[1, 2]") << u"the file holds no JSON object"_s;
    QTest::newRow("sender list missing")
        << without("senderAddresses") << u"the list senderAddresses is missing or is not a list"_s;
    QTest::newRow("title list missing")
        << without("productTitleRows") << u"the list productTitleRows is missing"_s;
    QTest::newRow("suffix list missing")
        << without("softkeySuffixes") << u"the list softkeySuffixes is missing"_s;
    QTest::newRow("code list missing")
        << without("productCodes") << u"the list productCodes is missing"_s;
    QTest::newRow("link hosts missing")
        << without("linkHosts") << u"the entry linkHosts is missing or incomplete"_s;
    // The searched text must match the spacing in tables() exactly; otherwise nothing is replaced,
    // the file stays valid and the row fails.
    QTest::newRow("list of the wrong kind")
        << QByteArray(good).replace("[ \"(описание)\" ]", "\"(описание)\"")
        << u"the list softkeySuffixes is missing or is not a list"_s;
    // Entries are counted from 1 in the messages, so the first row is "entry 1".
    QTest::newRow("empty address")
        << tables(QString()) << u"entry 1 of the list senderAddresses is incomplete"_s;
    // Tags are compared with letter case, so a single small letter makes the tag unknown.
    QTest::newRow("unknown tag") << QByteArray(good).replace("PayPro", "Paypro")
                                 << u"unknown reseller tag Paypro"_s;
    QTest::newRow("code without fragment") << QByteArray(good).replace("\"fragment\"", "\"name\"")
                                           << u"entry 1 of the list productCodes is incomplete"_s;
}

void TestResellerData::unusableText()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, cause);
    const ResellerDataParser::Result parsed = ResellerDataParser(m_translator).parse(json);
    QVERIFY(!parsed.ok());
    QVERIFY2(parsed.cause.contains(cause), qPrintable(parsed.cause));
}

void TestResellerData::userFileReplacesShippedFile()
{
    QVERIFY(write(m_user->filePath(u"resellers.json"_s), tables(u"mine@example.org"_s)));
    const ResellerDataLoader::Result loaded = loader().load();
    QCOMPARE(loaded.problem, QString());
    QCOMPARE(firstAddress(loaded.data), u"mine@example.org"_s);
    QCOMPARE(loaded.data.productCodes().first().code, u"WRD"_s);
}

void TestResellerData::unusableUserFileFallsBackToShippedFile_data()
{
    QTest::addColumn<bool>("asFolder");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("list missing") << false << QByteArray("{\"senderAddresses\": []}");
    QTest::newRow("broken JSON") << false << QByteArray("{");
    // A folder with the file's name exists but cannot be opened for reading, which gives a read
    // failure without changing permissions. The bytes column is not used in this row.
    QTest::newRow("cannot be read") << true << QByteArray();
}

void TestResellerData::unusableUserFileFallsBackToShippedFile()
{
    QFETCH(bool, asFolder);
    QFETCH(QByteArray, bytes);
    const QString userFile = m_user->filePath(u"resellers.json"_s);
    QVERIFY(asFolder ? QDir().mkdir(userFile) : write(userFile, bytes));
    const ResellerDataLoader::Result loaded = loader().load();
    QCOMPARE(firstAddress(loaded.data), u"shipped@example.org"_s);
    QVERIFY2(
        loaded.problem.startsWith(u"The reseller data file "_s + userFile + u" cannot be used: "_s),
        qPrintable(loaded.problem));
    QVERIFY(
        loaded.problem.endsWith(u"The reseller data shipped with the program is used instead."_s));
    // The path belongs in the opening words only; a cause that named the file again would make the
    // count 2.
    QCOMPARE(loaded.problem.count(userFile), 1);
}

void TestResellerData::missingShippedFile()
{
    QVERIFY(QFile::remove(m_shipped->filePath(u"resellers.json"_s)));
    const ResellerDataLoader::Result loaded = loader().load();
    QVERIFY(loaded.data.senderAddresses().isEmpty());
    QCOMPARE(loaded.problem, u"The reseller data file resellers.json is missing from "_s +
                                 m_shipped->path() +
                                 u"/. No sender is recognised as a reseller."_s);
}

void TestResellerData::brokenShippedFile()
{
    const QString shippedFile = m_shipped->filePath(u"resellers.json"_s);
    // An empty object is valid JSON, so the parser gets as far as the first list it misses,
    // senderAddresses. With no user file and no other shipped file to fall back on, the data stays
    // empty.
    QVERIFY(write(shippedFile, "{}"));
    const ResellerDataLoader::Result loaded = loader().load();
    QVERIFY(loaded.data.senderAddresses().isEmpty());
    QCOMPARE(loaded.problem, u"The reseller data file "_s + shippedFile +
                                 u" cannot be used: the list senderAddresses is missing or is not "
                                 u"a list. No sender is recognised as a reseller."_s);
}

QTEST_GUILESS_MAIN(TestResellerData)
#include "tst_resellerdata.moc"
