/*
 * Builds the grids and reads back the SQLite databases that the orders tests share. Grid builders
 * first write their rows as "|"-separated text and pass them to grid(), which splits them into
 * cells. Database helpers go through withConnection(), which opens a short-lived connection for
 * one piece of work. Failures are reported to the running test with qFail(), which does not stop
 * it, so callers carry on with an empty result.
 */
#include "OrdersTestSupport.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QUuid>

namespace OrdersTestSupport {

namespace {

// Runs `use` on a connection of its own to `path`, removed afterwards.
template <typename Use> void withConnection(const QString &path, Use use)
{
    // A unique name keeps this connection apart from others in the program: addDatabase() with a
    // name already in use would replace that connection.
    const QString name = QUuid::createUuid().toString();
    {
        // The block destroys the handle, and the queries made inside `use`, before
        // removeDatabase() runs; Qt warns that the connection is still in use otherwise.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        if (!database.open())
            QTest::qFail(qPrintable(database.lastError().text()), __FILE__, __LINE__);
        else
            use(database);
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

std::unique_ptr<ResultGrid> grid(const QString &titles, const QStringList &rows,
                                 const QStringList &messageKeys)
{
    auto result = std::make_unique<ResultGrid>();
    for (const QString &title : titles.split(QLatin1Char('|')))
        result->addColumn(title, 100);
    // value(i) returns an empty string past the end of messageKeys, so a shorter list simply
    // leaves the later rows without a key.
    for (qsizetype i = 0; i < rows.size(); ++i)
        result->appendRow(rows[i].split(QLatin1Char('|')), messageKeys.value(i).toUtf8());
    return result;
}

ProductCodeTable codes()
{
    return ProductCodeTable({{QStringLiteral("Mail Parser"), QStringLiteral("MPR")},
                             {QStringLiteral("Mail Parser Pro"), QStringLiteral("MPR")},
                             {QStringLiteral("Quorvix"), QStringLiteral("QVX")},
                             {QStringLiteral("Quorvix Batch"), QStringLiteral("QVXB")},
                             {QStringLiteral("Логотип"), QStringLiteral("LOGO")}});
}

QStringList stored(const QString &path, const QString &fields)
{
    return query(path, QStringLiteral("SELECT %1 FROM MyOrders1 ORDER BY rowid").arg(fields));
}

QStringList query(const QString &path, const QString &sql)
{
    QStringList records;
    withConnection(path, [&](QSqlDatabase &database) {
        QSqlQuery query(database);
        if (!query.exec(sql)) {
            QTest::qFail(qPrintable(query.lastError().text()), __FILE__, __LINE__);
            return;
        }
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i) {
                const QVariant value = query.value(i);
                // NULL gets a visible mark because toString() would make it look the same as an
                // empty text.
                values << (value.isNull() ? QStringLiteral("<null>") : value.toString());
            }
            records << values.join(QLatin1Char('|'));
        }
    });
    return records;
}

std::unique_ptr<ResultGrid> sharedGrid(int rows)
{
    QStringList cells;
    for (int i = 0; i < rows; ++i) {
        // With 10 rows, rows 0 and 5 both get R0 and number 0 but quantities 0 and 5, while rows 4
        // and 9 get no reference. A single row would divide by zero here, as rows / 2 is then 0.
        const QString reference =
            i % 5 == 4 ? QString() : QStringLiteral("R%1").arg(i % (rows / 2));
        cells << QStringLiteral("m%1.eml|Shareit|%2|%3|Tool|%4")
                     .arg(i)
                     .arg(reference)
                     .arg(i % (rows / 2))
                     .arg(i);
    }
    return grid(QStringLiteral("File Name|From|Reference|OrderNumber|ProductName|Quantity"), cells);
}

std::unique_ptr<ResultGrid> overlappingGrid(int rows, int program)
{
    QStringList cells;
    for (int i = 0; i < rows; ++i) {
        // With 10 rows, program 0 counts 0 to 9 upwards and program 1 counts 14 down to 5, so they
        // share numbers 5 to 9. Meeting them in opposite order lets two open transactions each
        // wait for a key the other holds.
        const int number = program * rows / 2 + (program % 2 == 0 ? i : rows - 1 - i);
        const QString reference = i % 5 == 4 ? QString() : QStringLiteral("R%1").arg(number);
        cells << QStringLiteral("m%1.eml|Shareit|%2|%3|Tool|%4")
                     .arg(i)
                     .arg(reference)
                     .arg(number)
                     .arg(i);
    }
    return grid(QStringLiteral("File Name|From|Reference|OrderNumber|ProductName|Quantity"), cells);
}

std::unique_ptr<ResultGrid> messageGrid(int rows)
{
    QStringList cells;
    QStringList keys;
    for (int i = 0; i < rows; ++i) {
        // With 10 rows, rows 0 and 5 both come from message 0: same file name and key, but
        // quantities 0 and 5. The repeats lie rows / 2 apart, and rows must not be 1, since that
        // makes the divisor 0.
        const int message = i % (rows / 2);
        cells << QStringLiteral("m%1.eml|shop@example.test|%2").arg(message).arg(i);
        keys << QStringLiteral("order-%1@shop.example").arg(message);
    }
    return grid(QStringLiteral("File Name|From|Quantity"), cells, keys);
}

void execute(const QString &path, const QString &statement)
{
    withConnection(path, [&](QSqlDatabase &database) {
        QSqlQuery query(database);
        if (!query.exec(statement))
            QTest::qFail(qPrintable(query.lastError().text()), __FILE__, __LINE__);
    });
}

} // namespace OrdersTestSupport
