#include "export/orders/OrdersDatabaseWriter.h"
#include "export/orders/OrdersTemplate.h"
#include "export/orders/ProductCodeTable.h"
#include "OrdersTestSupport.h"
#include "ParsingHarness.h"
#include "ScriptedPrompter.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using OrdersTestSupport::stored;
using Status = OrdersDatabaseWriter::Result::Status;

// The program's main use: the order notifications of every reseller, and plain mail of other
// shops, parsed together with every reseller's template and collected in one orders database.
// Rows line up by title, so most rows hold empty cells under the columns that other messages
// made, and "-" where a template's field is not in the message.
class TestMixedOrdersExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyRowStoredOnceThreeExportsInOneDatabase();

private:
    QStringList m_files;
    QStringList m_templates;
};

void TestMixedOrdersExport::initTestCase()
{
    const QDir resellers(ParsingHarness::mail(QStringLiteral("resellers")));
    for (const QString &name : resellers.entryList({QStringLiteral("*.eml")}, QDir::Files))
        m_files << resellers.filePath(name);
    QVERIFY(m_files.size() >= 8);
    m_files << ParsingHarness::mail(QStringLiteral("single/plain-utf8.eml"))
            << ParsingHarness::mail(QStringLiteral("single/html.eml"))
            << ParsingHarness::mail(QStringLiteral("single/lf-line-ends.txt"));
    const QDir templates(ParsingHarness::templateFile(QStringLiteral("resellers")));
    for (const QString &name : templates.entryList({QStringLiteral("*.txt")}, QDir::Files))
        m_templates << templates.filePath(name);
    QCOMPARE(m_templates.size(), 5);
}

void TestMixedOrdersExport::everyRowStoredOnceThreeExportsInOneDatabase()
{
    ParsingHarness parsing;
    QCOMPARE(parsing.run(m_files, m_templates).status, ParsingOutcome::Status::Completed);
    const ResultGrid &grid = parsing.grid();
    // The refund notification is skipped by its reseller's filter.
    QCOMPARE(grid.rowCount(), m_files.size() - 1);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Mixed.mdb"));
    ScriptedPrompter first;
    first.expectQuestion(true);
    OrdersDatabaseWriter firstWriter(first, ProductCodeTable::of(parsing.resellers()),
                                     OrdersTemplate::find());
    const auto firstResult = firstWriter.write(path, grid);
    QVERIFY2(firstResult.error.isEmpty(), qPrintable(firstResult.error));
    QCOMPARE(firstResult.status, Status::Written);
    QCOMPARE(firstResult.records.added, grid.rowCount());
    QCOMPARE(firstResult.records.skipped, 0);

    // Every row is there, with its sender, and NULL where the grid held no number or date.
    QStringList vendors;
    for (int row = 0; row < grid.rowCount(); ++row)
        vendors << grid.cell(row, grid.columnOf(QStringLiteral("From")));
    QCOMPARE(stored(path, QStringLiteral("Vendor")), vendors);
    const QStringList keys = stored(path, QStringLiteral("OrderID"));
    const qsizetype keyless = keys.count(QStringLiteral("<null>"));
    const qsizetype keyed = keys.size() - keyless;
    QVERIFY2(keyed >= 3 && keyless >= 3, qPrintable(keys.join(QLatin1Char(' '))));
    QVERIFY(keys.contains(QStringLiteral("Shareit-81234567-81234567")));

    // The same mail again: every row is known, by its order key or by its message.
    ScriptedPrompter second;
    second.expectRepeatedMessage(true, QStringLiteral(" is already in the database !"));
    OrdersDatabaseWriter secondWriter(second, ProductCodeTable::of(parsing.resellers()),
                                      OrdersTemplate::find());
    const auto secondResult = secondWriter.write(path, grid);
    QVERIFY(second.allAnswered());
    QCOMPARE(secondResult.status, Status::Written);
    QCOMPARE(secondResult.records.added, 0);
    QCOMPARE(secondResult.records.skipped, grid.rowCount());
    QCOMPARE(stored(path, QStringLiteral("OrderID")), keys);
    const QStringList messageKeys = stored(path, QStringLiteral("MessageKey"));
    QCOMPARE(QSet<QString>(messageKeys.begin(), messageKeys.end()).size(), grid.rowCount());

    // "Store each message once" off: the rows without a key are appended again, as they were
    // before messages were recorded.
    ScriptedPrompter third;
    third.expectRepeatedMessage(true, QStringLiteral(" is already in the database !"));
    OrdersDatabaseWriter thirdWriter(third, ProductCodeTable::of(parsing.resellers()),
                                     OrdersTemplate::find());
    OrdersExportOptions repeats;
    repeats.storeMessageOnce = false;
    thirdWriter.setOptions(repeats);
    const auto thirdResult = thirdWriter.write(path, grid);
    QVERIFY(third.allAnswered());
    QCOMPARE(thirdResult.status, Status::Written);
    QCOMPARE(thirdResult.records.added, keyless);
    QCOMPARE(thirdResult.records.skipped, keyed);

    // No keyed order twice; only the rows without a key of the third export are there twice.
    const QStringList after = stored(path, QStringLiteral("OrderID"));
    QCOMPARE(after.size(), keys.size() + keyless);
    QStringList keyedAfter = after;
    keyedAfter.removeAll(QStringLiteral("<null>"));
    QCOMPARE(keyedAfter.size(), keyed);
    keyedAfter.removeDuplicates();
    QCOMPARE(keyedAfter.size(), keyed);
}

QTEST_GUILESS_MAIN(TestMixedOrdersExport)
#include "tst_mixedordersexport.moc"
