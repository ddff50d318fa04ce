/*
 * Checks how a catalog built from an ordered list of folders finds language files, maps names to
 * files and flag pictures, and picks the entry a chooser starts with. The lookup test builds real
 * folders on disk, while the other two run static functions over tables. Qt Test fills each table
 * from the slot with the _data suffix, then runs the matching slot once per row.
 */
#include "lang/LanguageCatalog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestLanguageCatalog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsLanguageFilesInEveryFolder();
    void flagPictures_data();
    void flagPictures();
    void initialChoice_data();
    void initialChoice();
};

namespace {
// Creates an empty file. QVERIFY returns from this helper alone, so a failed open is recorded
// while the calling test goes on.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}
} // namespace

void TestLanguageCatalog::findsLanguageFilesInEveryFolder()
{
    QTemporaryDir beside, installed;
    const QString first = beside.path() + QLatin1Char('/');
    const QString second = installed.path() + QLatin1Char('/');
    for (const char *name :
         {"Russian.lng", "english.LNG", "Native.lng", "notes.txt", "German.lng.bak"})
        touch(first + QLatin1String(name));
    // A folder whose name fits the pattern must not turn up as a language.
    QVERIFY(QDir().mkpath(first + QStringLiteral("Folder.lng")));
    for (const char *name : {"Russian.lng", "Danish.lng"})
        touch(second + QLatin1String(name));

    const LanguageCatalog catalog({first, second});
    // Names are sorted without regard to case inside a folder, but folders keep the order given:
    // Danish follows Russian because it comes from the second one. The second Russian.lng adds no
    // entry.
    QCOMPARE(catalog.names(), QStringList({"english", "Native", "Russian", "Danish"}));
    QCOMPARE(catalog.fileOf(QStringLiteral("Russian")), first + QStringLiteral("Russian.lng"));
    // The path keeps the file's real spelling, including the upper-case extension.
    QCOMPARE(catalog.fileOf(QStringLiteral("english")), first + QStringLiteral("english.LNG"));
    QCOMPARE(catalog.fileOf(QStringLiteral("Danish")), second + QStringLiteral("Danish.lng"));
    // A language without a file would be beside the program.
    QCOMPARE(catalog.fileOf(QStringLiteral("English")), first + QStringLiteral("English.lng"));
    // With no folders there is no place to build a path from, so the result is empty.
    QCOMPARE(LanguageCatalog({}).fileOf(QStringLiteral("English")), QString());
}

void TestLanguageCatalog::flagPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("picture");
    // The order of this array is the expectation: the counter below gives English 0 and Chinese
    // Simplified 11.
    const char *names[] = {"English",    "Russian",  "Hungarian", "French",
                           "Hindi",      "Spanish",  "Arabic",    "Dutch",
                           "Portuguese", "Italiano", "German",    "Chinese Simplified"};
    int picture = 0;
    for (const char *name : names)
        QTest::newRow(name) << QString::fromLatin1(name) << picture++;
    QTest::newRow("Chinese Traditional shares a picture") << "Chinese Traditional" << 11;
    QTest::newRow("Japanese") << "Japanese" << 12;
    QTest::newRow("Korean") << "Korean" << 13;
    QTest::newRow("Danish") << "Danish" << 14;
    QTest::newRow("letter case counts") << "english" << -1;
    QTest::newRow("unknown language") << "Native" << -1;
}

void TestLanguageCatalog::flagPictures()
{
    QFETCH(QString, name);
    QFETCH(int, picture);
    QCOMPARE(LanguageCatalog::flagIndex(name), picture);
    // The highest picture expected above is 14, so the count must be at least 15; the -1 of
    // unknown names passes too.
    QVERIFY(picture < LanguageCatalog::kFlagCount);
}

void TestLanguageCatalog::initialChoice_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("index");
    const QStringList both{QStringLiteral("English"), QStringLiteral("Russian")};
    QTest::newRow("stored language") << both << "Russian" << 1;
    // Only the exact spelling matches, so "russian" falls back to English at index 0 instead of
    // picking index 1.
    QTest::newRow("stored language compared exactly") << both << "russian" << 0;
    QTest::newRow("missing language falls back to English") << both << "Danish" << 0;
    QTest::newRow("no English either") << QStringList{QStringLiteral("Russian")} << "Danish" << -1;
    QTest::newRow("empty chooser") << QStringList() << "English" << -1;
    QTest::newRow("last equal item wins")
        << QStringList{QStringLiteral("Danish"), QStringLiteral("Danish")} << "Danish" << 1;
}

void TestLanguageCatalog::initialChoice()
{
    QFETCH(QStringList, names);
    QFETCH(QString, language);
    QFETCH(int, index);
    QCOMPARE(LanguageCatalog::initialChoice(names, language), index);
}

QTEST_GUILESS_MAIN(TestLanguageCatalog)
#include "tst_languagecatalog.moc"
