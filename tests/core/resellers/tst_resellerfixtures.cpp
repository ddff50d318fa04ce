#include "ParsingHarness.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

// The reseller fixtures end to end: each notification alone through a parsing run (the message
// loader, the reseller tag, the code-page re-reads, the subject filters, the reseller cells, the
// Russian-language rewriting and the rule scan) with its reseller's template, against the row
// its *.cells.json expects.
class TestResellerFixtures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fixture_data();
    void fixture();

private:
    ParsingHarness m_harness;
};

void TestResellerFixtures::fixture_data()
{
    QTest::addColumn<QString>("path");
    const QDir folder(ParsingHarness::mail(u"resellers"_s));
    const QStringList names = folder.entryList({u"*.eml"_s}, QDir::Files, QDir::Name);
    QCOMPARE(names.size(), 8);
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
}

void TestResellerFixtures::fixture()
{
    QFETCH(QString, path);
    QFile expectedFile(path.chopped(4) + u".cells.json"_s);
    QVERIFY(expectedFile.open(QIODevice::ReadOnly));
    const QJsonObject expected = QJsonDocument::fromJson(expectedFile.readAll()).object();
    QVERIFY(!expected.isEmpty());
    const QString rules = TestEnvironment::dataDir() + u'/' + expected[u"template"_s].toString();

    ParsingOptions options;
    options.showFrom = true;
    options.showDate = false;
    const ParsingOutcome outcome = m_harness.run({path}, {rules}, options);
    QCOMPARE(outcome.status, ParsingOutcome::Status::Completed);
    QCOMPARE(m_harness.prompts(), QStringList());
    const ResultGrid &grid = m_harness.grid();
    if (expected[u"skipped"_s].toBool()) {
        QCOMPARE(grid.rowCount(), 0);
        return;
    }
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.cell(0, 0), QFileInfo(path).fileName());
    QList<std::pair<QString, QString>> row;
    for (int column = 1; column < grid.columnCount(); ++column)
        row.append({grid.title(column), grid.cell(0, column)});
    QList<std::pair<QString, QString>> expectedRow;
    for (const QJsonValue pair : expected[u"cells"_s].toArray())
        expectedRow.append({pair[0].toString(), pair[1].toString()});
    QCOMPARE(row, expectedRow);
}

QTEST_GUILESS_MAIN(TestResellerFixtures)
#include "tst_resellerfixtures.moc"
