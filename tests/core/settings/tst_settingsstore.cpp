/*
 * Checks how settings are loaded from a machine-wide and a per-user backend, turned into typed
 * values with defaults, and written back. Most tests fill in-memory backends, call
 * SettingsStore::load or save, and compare the typed AppSettings or the raw stored variants, so
 * both sides are pinned. Two data-driven tests cover the text form of the file name list. The last
 * test goes through the real QSettings backend and relies on the names that initTestCase sets
 * before the other tests run.
 */
#include "MemorySettingsBackend.h"
#include "settings/FileNameListFormat.h"
#include "settings/QSettingsBackend.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTest>

// Qt Test runs these slots in the order declared. A slot ending in _data is not a test itself: it
// fills the table for the slot of the same name.
class TestSettingsStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void firstStartGivesDefaults();
    void machineLanguageIsTheDefaultLanguage();
    void integersAndBooleans_data();
    void integersAndBooleans();
    void wrongTypeIsReportedAndDefaulted();
    void savesAllValuesInTheirStoredForm();
    void integerHeldAsTextStaysText();
    void failedWriteStopsAtThatValue();
    void failedCommitIsAFailure();
    void fileNameListRoundTrip_data();
    void fileNameListRoundTrip();
    void fileNameListSplit_data();
    void fileNameListSplit();
    void qsettingsRoundTripInANewStore();
};

void TestSettingsStore::initTestCase()
{
    // QSettings derives its file from these two names, so a change here must be matched in the
    // path checked at the end of the last test.
    QCoreApplication::setOrganizationName(QStringLiteral("Brantwell"));
    QCoreApplication::setApplicationName(QStringLiteral("Quorvix"));
}

void TestSettingsStore::firstStartGivesDefaults()
{
    // Both backends are empty, so what load returns comes from the defaults alone.
    const MemorySettingsBackend machine, user;
    const auto loaded = SettingsStore::load(machine, user);
    const AppSettings &s = loaded.settings;
    QVERIFY(loaded.wrongTypeValues.isEmpty());
    QCOMPARE(s.DefaultLanguage, QStringLiteral("English"));
    QCOMPARE(s.Language, QStringLiteral("English"));
    QCOMPARE(s.FirstStart, true);
    QCOMPARE(s.WindowState, 0);
    QCOMPARE(s.WindowWidth, 914);
    QCOMPARE(s.WindowHeight, 654);
    QCOMPARE(s.WindowLeft, 150);
    QCOMPARE(s.WindowTop, 225);
    // QDir::homePath() leaves off the trailing slash that the four path defaults carry.
    const QString home = QDir::homePath() + QLatin1Char('/');
    QCOMPARE(s.AddFolderPath, home);
    QCOMPARE(s.AddFilePath, home);
    QCOMPARE(s.AddTemplatePath, home);
    QCOMPARE(s.Path, home);
    QCOMPARE(s.AddFolderIndex, 0);
    QCOMPARE(s.SubFolder, false);
    QCOMPARE(s.TemplateListDefault, false);
    QCOMPARE(s.Extension, QStringLiteral("txt"));
    QCOMPARE(s.ReportFileName, QStringLiteral("MyFilename"));
    QCOMPARE(s.ConfCompleted, true);
    QCOMPARE(s.ShowColumnFrom, true);
    QCOMPARE(s.ShowColumnDate, true);
    QCOMPARE(s.HtmlAsText, false);
    // A null QString equals an empty one in this comparison, so either is accepted.
    QCOMPARE(s.FileNameList, QString());
    QCOMPARE(s.CsvForExcel, false);
    QCOMPARE(s.StoreMessageOnce, true);
}

void TestSettingsStore::machineLanguageIsTheDefaultLanguage()
{
    // The machine value plays two parts: it becomes DefaultLanguage and, while the user has stored
    // no language, Language too. The values are added one by one to show that the user's wins.
    MemorySettingsBackend machine, user;
    machine.set(QStringLiteral("Language"), QStringLiteral("Russian"));
    AppSettings s = SettingsStore::load(machine, user).settings;
    QCOMPARE(s.DefaultLanguage, QStringLiteral("Russian"));
    QCOMPARE(s.Language, QStringLiteral("Russian"));

    user.set(QStringLiteral("Language"), QStringLiteral("English"));
    s = SettingsStore::load(machine, user).settings;
    QCOMPARE(s.Language, QStringLiteral("English"));

    // An empty stored string is a value, not a missing one.
    user.set(QStringLiteral("Language"), QString());
    // Russian is still in the machine backend, so an empty result proves that load asks whether
    // the user value exists, not whether it has content.
    QCOMPARE(SettingsStore::load(machine, user).settings.Language, QString());
}

void TestSettingsStore::integersAndBooleans_data()
{
    // A row stores one raw variant and gives the int that load must make of it, with booleans as 0
    // or 1. An unusable value gives the default of that setting, for example 914 for WindowWidth.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");

    QTest::newRow("number") << "WindowWidth" << QVariant(1024) << 1024;
    QTest::newRow("decimal text") << "WindowWidth" << QVariant(QStringLiteral("1024")) << 1024;
    QTest::newRow("negative text") << "WindowLeft" << QVariant(QStringLiteral("-40")) << -40;
    QTest::newRow("text that is no number")
        << "WindowWidth" << QVariant(QStringLiteral("wide")) << 914;
    QTest::newRow("empty text") << "WindowHeight" << QVariant(QString()) << 654;
    // 4294967296 is 2^32 and would become 0 if cut to 32 bits. The expected 225 is the default of
    // WindowTop, so the number has to be rejected, not truncated.
    QTest::newRow("beyond 32 bits") << "WindowTop" << QVariant(QStringLiteral("4294967296")) << 225;
    QTest::newRow("state as text") << "WindowState" << QVariant(QStringLiteral("2")) << 2;
    // 7 is a proper integer but no accepted window state, so the default 0 takes its place.
    QTest::newRow("state out of range") << "WindowState" << QVariant(7) << 0;
    QTest::newRow("negative state") << "WindowState" << QVariant(QStringLiteral("-1")) << 0;
    // ConfCompleted and ShowColumnFrom default to true, so the 0 expected here and in the next row
    // can come only from the stored value.
    QTest::newRow("boolean number 0") << "ConfCompleted" << QVariant(0) << 0;
    QTest::newRow("boolean text 0") << "ShowColumnFrom" << QVariant(QStringLiteral("0")) << 0;
    // SubFolder defaults to false, so the 1 must come from the stored 5.
    QTest::newRow("boolean any non-zero") << "SubFolder" << QVariant(QStringLiteral("5")) << 1;
    QTest::newRow("boolean not a number")
        << "TemplateListDefault" << QVariant(QStringLiteral("yes")) << 0;
    QTest::newRow("boolean bool") << "SubFolder" << QVariant(true) << 1;
}

void TestSettingsStore::integersAndBooleans()
{
    QFETCH(QString, name);
    QFETCH(QVariant, stored);
    QFETCH(int, expected);

    MemorySettingsBackend machine, user;
    user.set(name, stored);
    const auto loaded = SettingsStore::load(machine, user);
    // Text that is no number and numbers out of range are replaced quietly. The list of wrong
    // types is for variants such as byte arrays, as the next test shows.
    QVERIFY(loaded.wrongTypeValues.isEmpty());
    const AppSettings &s = loaded.settings;
    // Puts integers and booleans into one map so that a single comparison serves every row. A row
    // for another setting needs an entry here.
    const QMap<QString, int> actual{
        {QStringLiteral("WindowWidth"), s.WindowWidth},
        {QStringLiteral("WindowHeight"), s.WindowHeight},
        {QStringLiteral("WindowLeft"), s.WindowLeft},
        {QStringLiteral("WindowTop"), s.WindowTop},
        {QStringLiteral("WindowState"), s.WindowState},
        {QStringLiteral("ConfCompleted"), s.ConfCompleted},
        {QStringLiteral("ShowColumnFrom"), s.ShowColumnFrom},
        {QStringLiteral("SubFolder"), s.SubFolder},
        {QStringLiteral("TemplateListDefault"), s.TemplateListDefault},
    };
    // No row expects -999, so a name missing from the map fails instead of passing as 0.
    QCOMPARE(actual.value(name, -999), expected);
}

void TestSettingsStore::wrongTypeIsReportedAndDefaulted()
{
    // A byte array cannot stand for an integer, nor a string list for a string. Both are defaulted
    // and reported, while the proper Extension beside them is still read.
    MemorySettingsBackend machine, user;
    user.set(QStringLiteral("WindowWidth"), QByteArray("\x01\x02"));
    user.set(QStringLiteral("Path"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
    user.set(QStringLiteral("Extension"), QStringLiteral("csv"));
    const auto loaded = SettingsStore::load(machine, user);
    // The order counts: WindowWidth comes before Path, which is not alphabetical.
    QCOMPARE(loaded.wrongTypeValues,
             (QStringList{QStringLiteral("WindowWidth"), QStringLiteral("Path")}));
    QCOMPARE(loaded.settings.WindowWidth, 914);
    QCOMPARE(loaded.settings.Path, QDir::homePath() + QLatin1Char('/'));
    QCOMPARE(loaded.settings.Extension, QStringLiteral("csv"));
}

void TestSettingsStore::savesAllValuesInTheirStoredForm()
{
    MemorySettingsBackend user;
    AppSettings s = AppSettings::defaults();
    s.ConfCompleted = false;
    s.WindowWidth = 1000;
    s.FileNameList = QStringLiteral("a,b");
    s.CsvForExcel = true;
    s.StoreMessageOnce = false;
    s.PgHost = QStringLiteral("db.example");
    QVERIFY(SettingsStore::save(s, user));
    // The exact number of values that save writes; a setting added there changes it.
    QCOMPARE(user.values().size(), 28);
    // The PostgreSQL orders database: the connection, never a password.
    QCOMPARE(user.value(QStringLiteral("PgHost")), QVariant(QStringLiteral("db.example")));
    QCOMPARE(user.value(QStringLiteral("PgPort")), QVariant(5432));
    QCOMPARE(user.value(QStringLiteral("PgSslMode")), QVariant(QStringLiteral("prefer")));
    // DefaultLanguage is taken from the machine backend at load, so it does not belong among the
    // user's values.
    QVERIFY(!user.contains(QStringLiteral("DefaultLanguage")));
    // Booleans are stored as the text 0 or 1, whereas an integer that is new to the backend is
    // stored as a number.
    QCOMPARE(user.value(QStringLiteral("ConfCompleted")), QVariant(QStringLiteral("0")));
    QCOMPARE(user.value(QStringLiteral("FirstStart")), QVariant(QStringLiteral("1")));
    QCOMPARE(user.value(QStringLiteral("WindowWidth")), QVariant(1000));
    QCOMPARE(user.value(QStringLiteral("FileNameList")), QVariant(QStringLiteral("a,b")));
    QCOMPARE(user.value(QStringLiteral("CsvForExcel")), QVariant(QStringLiteral("1")));
    QCOMPARE(user.value(QStringLiteral("StoreMessageOnce")), QVariant(QStringLiteral("0")));
    // One commit covers the whole save, not one per value.
    QCOMPARE(user.commits(), 1);

    // The machine backend is empty, so the values read back can come only from what was just
    // saved.
    const MemorySettingsBackend machine;
    const AppSettings back = SettingsStore::load(machine, user).settings;
    QCOMPARE(back.ConfCompleted, false);
    QCOMPARE(back.WindowWidth, 1000);
    QCOMPARE(back.FileNameList, QStringLiteral("a,b"));
    QCOMPARE(back.CsvForExcel, true);
    QCOMPARE(back.StoreMessageOnce, false);
}

void TestSettingsStore::integerHeldAsTextStaysText()
{
    // For integers, save looks at the type already held: WindowState was text and stays text,
    // while WindowWidth was absent and becomes the number 914. Booleans do not follow this: the
    // number 0 under ConfCompleted turns into the text 0.
    MemorySettingsBackend machine, user;
    user.set(QStringLiteral("WindowState"), QStringLiteral("2"));
    user.set(QStringLiteral("ConfCompleted"), 0);
    const AppSettings s = SettingsStore::load(machine, user).settings;
    QVERIFY(SettingsStore::save(s, user));
    QCOMPARE(user.value(QStringLiteral("WindowState")), QVariant(QStringLiteral("2")));
    QCOMPARE(user.value(QStringLiteral("ConfCompleted")), QVariant(QStringLiteral("0")));
    QCOMPARE(user.value(QStringLiteral("WindowWidth")), QVariant(914));
}

void TestSettingsStore::failedWriteStopsAtThatValue()
{
    MemorySettingsBackend user;
    // save writes in a fixed order and stops at the first refused value. TemplateListDefault comes
    // before Path and is written; Path and the names listed below are not. A change of that order
    // has to be carried over to the list.
    user.failWritingAt(QStringLiteral("Path"));
    QVERIFY(!SettingsStore::save(AppSettings::defaults(), user));
    QVERIFY(user.contains(QStringLiteral("TemplateListDefault")));
    for (const char *later :
         {"Path", "Extension", "ReportFileName", "ConfCompleted", "ShowColumnFrom",
          "ShowColumnDate", "HtmlAsText", "FileNameList", "CsvForExcel", "StoreMessageOnce"})
        QVERIFY2(!user.contains(QLatin1String(later)), later);
    // Without a commit the values written before the failure are not confirmed to the backend.
    QCOMPARE(user.commits(), 0);
}

void TestSettingsStore::failedCommitIsAFailure()
{
    MemorySettingsBackend user;
    // No write is set to fail here, just the commit; save must still return false, or its caller
    // would take the settings as stored.
    user.failCommit();
    QVERIFY(!SettingsStore::save(AppSettings::defaults(), user));
}

void TestSettingsStore::fileNameListRoundTrip_data()
{
    // These rows hold in both directions, through join and through split. Text that split accepts
    // but join writes differently belongs in fileNameListSplit_data.
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("stored");

    // Empty text stands for no items, so a list of one empty item needs a form of its own, the
    // pair of quotes in the next row.
    QTest::newRow("empty history") << QStringList() << "";
    QTest::newRow("one empty item") << QStringList{QString()} << "\"\"";
    QTest::newRow("plain items") << QStringList{"Orders", "May 2024"} << "Orders,May 2024";
    // An item with a comma or a quote is enclosed in quotes, and the quotes inside it are doubled.
    QTest::newRow("comma, plain, quotes")
        << QStringList{"a,b", "plain", "say \"hi\""} << "\"a,b\",plain,\"say \"\"hi\"\"\"";
    // Beside other items an empty one needs no quotes, since the commas mark its place: a,,b gives
    // three items.
    QTest::newRow("empty item among others") << QStringList{"a", "", "b"} << "a,,b";
    QTest::newRow("empty last item") << QStringList{"a", ""} << "a,";
    QTest::newRow("blanks need no quotes") << QStringList{" a ", "b "} << " a ,b ";
}

void TestSettingsStore::fileNameListRoundTrip()
{
    QFETCH(QStringList, items);
    QFETCH(QString, stored);
    QCOMPARE(FileNameListFormat::join(items), stored);
    QCOMPARE(FileNameListFormat::split(stored), items);
}

void TestSettingsStore::fileNameListSplit_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("trailing comma adds an empty item") << "x,y," << QStringList{"x", "y", ""};
    // A comma outside quotes separates two items even when both are empty.
    QTest::newRow("only a comma") << "," << QStringList{"", ""};
    // A quote in the middle of an item opens a quoted stretch. The comma inside it does not
    // separate, and the quotes are dropped, which leaves the one item abc,de.
    QTest::newRow("quotes inside an item") << "ab\"c,d\"e" << QStringList{"abc,de"};
    QTest::newRow("unclosed quote runs to the end") << "\"a,b" << QStringList{"a,b"};
}

void TestSettingsStore::fileNameListSplit()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, items);
    QCOMPARE(FileNameListFormat::split(stored), items);
}

// The real store keeps every type as text on this platform; a new store object (as in a new
// process) must read back what the first one wrote.
void TestSettingsStore::qsettingsRoundTripInANewStore()
{
    // The values set here differ from the defaults, so one that was not written shows up as its
    // default after loading.
    AppSettings s = AppSettings::defaults();
    s.WindowState = 2;
    s.WindowLeft = -20;
    s.SubFolder = true;
    s.ConfCompleted = false;
    s.HtmlAsText = true;
    s.FileNameList = FileNameListFormat::join({QStringLiteral("a,b"), QStringLiteral("c")});
    // The INI format of QSettings separates list items by commas. A comma written without
    // protection would come back as a string list and be reported as a wrong type.
    s.Path = QStringLiteral("/tmp/out, with comma");
    s.CsvForExcel = true;
    s.StoreMessageOnce = false;
    {
        // The inner block destroys the writing backend before another one opens the same store.
        QSettingsBackend user(QSettings::UserScope);
        QVERIFY(SettingsStore::save(s, user));
    }
    const QSettingsBackend machine(QSettings::SystemScope);
    const QSettingsBackend user(QSettings::UserScope);
    const auto loaded = SettingsStore::load(machine, user);
    // Values that went in as numbers may come back as text, such as -20, and must not count as
    // wrong types.
    QVERIFY(loaded.wrongTypeValues.isEmpty());
    QCOMPARE(loaded.settings.WindowState, 2);
    QCOMPARE(loaded.settings.WindowLeft, -20);
    QCOMPARE(loaded.settings.SubFolder, true);
    QCOMPARE(loaded.settings.ConfCompleted, false);
    QCOMPARE(loaded.settings.HtmlAsText, true);
    QCOMPARE(loaded.settings.FileNameList, s.FileNameList);
    QCOMPARE(loaded.settings.Path, s.Path);
    QCOMPARE(loaded.settings.CsvForExcel, true);
    QCOMPARE(loaded.settings.StoreMessageOnce, false);
    QVERIFY(QFile::exists(QDir::homePath() + QStringLiteral("/config/Brantwell/Quorvix.conf")));
}

// Nothing here needs a window, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
