// A second program for the concurrency tests of the orders database.
//
//   orders_export_helper export <database> <rows>
//       Prints "ready", waits for a line on standard input, then exports
//       OrdersTestSupport::sharedGrid(rows) into <database> (creating it from the template
//       database when missing) and prints "added=A skipped=S". Exit code 0 on success.
//   orders_export_helper export-messages <database> <rows>
//       The same for OrdersTestSupport::messageGrid(rows): rows without order keys, each
//       message twice.
//   orders_export_helper export-postgresql <uri> <rows> <program>
//       The same for OrdersTestSupport::overlappingGrid(rows, program) into the PostgreSQL
//       database <uri>, which has the table.
//   orders_export_helper export-postgresql-messages <uri> <rows>
//       The same for OrdersTestSupport::messageGrid(rows).
//   orders_export_helper hold <database> <milliseconds>
//       Takes the write lock of <database>, prints "locked", keeps it that long, then lets go.

#include "common/Prompter.h"
#include "export/orders/OrdersDatabaseWriter.h"
#include "export/orders/OrdersTemplate.h"
#include "export/orders/PostgresOrdersWriter.h"
#include "OrdersTestSupport.h"

#include <cstdio>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

namespace {

// Answers Yes to the create question and never silences a message, so that every duplicate
// releases the database for a moment and the two programs interleave as much as they can.
class AnsweringPrompter : public Prompter {
public:
    void showMessage(const QString &) override {}
    void showError(const QString &) override {}
    bool askYesNo(const QString &, const QString &, Tone) override { return true; }
    bool showRepeatedMessage(const QString &) override { return false; }
    QStringList chooseOpenFiles(const OpenFilesRequest &) override { return {}; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<FolderPick> pickFolder(FolderPicker, const FolderPick &) override { return {}; }
};

void say(const QString &line)
{
    QTextStream(stdout) << line << Qt::endl;
}

int exportRows(const QString &path, std::unique_ptr<ResultGrid> grid)
{
    AnsweringPrompter prompter;
    OrdersDatabaseWriter writer(prompter, OrdersTestSupport::codes(), OrdersTemplate::find());
    say(QStringLiteral("ready"));
    char go[16];
    if (!std::fgets(go, sizeof go, stdin))
        return 3;
    const auto result = writer.write(path, *grid);
    say(QStringLiteral("added=%1 skipped=%2")
            .arg(result.records.added)
            .arg(result.records.skipped));
    if (result.status != OrdersDatabaseWriter::Result::Status::Written) {
        QTextStream(stderr) << result.error << Qt::endl;
        return 1;
    }
    return 0;
}

int exportToPostgres(const QString &uri, std::unique_ptr<ResultGrid> grid)
{
    AnsweringPrompter prompter;
    QString cause;
    const auto target = PostgresTarget::fromUri(uri, &cause);
    if (!target) {
        QTextStream(stderr) << cause << Qt::endl;
        return 1;
    }
    PostgresOrdersWriter writer(prompter, OrdersTestSupport::codes(), {});
    say(QStringLiteral("ready"));
    char go[16];
    if (!std::fgets(go, sizeof go, stdin))
        return 3;
    const auto result = writer.write(*target, *grid);
    say(QStringLiteral("added=%1 skipped=%2")
            .arg(result.records.added)
            .arg(result.records.skipped));
    if (result.status != PostgresOrdersWriter::Result::Status::Written) {
        QTextStream(stderr) << result.error << Qt::endl;
        return 1;
    }
    return 0;
}

int hold(const QString &path, int milliseconds)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    database.setDatabaseName(path);
    QSqlQuery query(database);
    if (!database.open() || !query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        QTextStream(stderr) << query.lastError().text() << Qt::endl;
        return 1;
    }
    say(QStringLiteral("locked"));
    QThread::msleep(static_cast<unsigned long>(milliseconds));
    return query.exec(QStringLiteral("COMMIT")) ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("export-postgresql"))
        return exportToPostgres(
            args[2], OrdersTestSupport::overlappingGrid(args[3].toInt(), args[4].toInt()));
    if (args.size() == 4 && args[1] == QLatin1String("export-postgresql-messages"))
        return exportToPostgres(args[2], OrdersTestSupport::messageGrid(args[3].toInt()));
    if (args.size() != 4)
        return 2;
    int result = 2;
    if (args[1] == QLatin1String("export"))
        result = exportRows(args[2], OrdersTestSupport::sharedGrid(args[3].toInt()));
    else if (args[1] == QLatin1String("export-messages"))
        result = exportRows(args[2], OrdersTestSupport::messageGrid(args[3].toInt()));
    else if (args[1] == QLatin1String("hold"))
        result = hold(args[2], args[3].toInt());
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    return result;
}
