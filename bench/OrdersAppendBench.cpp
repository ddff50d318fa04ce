// Benchmark of the orders database writer: appending rows to an empty database and to one that
// already holds many orders. The duplicate test is an indexed lookup, so the second should cost
// little more than the first.
//
//   orders_append_bench [--base 1000000] [--rows 100000] [--repeat 3] [--dir FOLDER]
//                       [--random-keys] [--postgresql]
//
// Every run appends the same grid of --rows new orders (all columns of the table filled; keys
// growing per vendor as resellers number their orders, or with --random-keys in random order) to a
// fresh copy of the template database and to a fresh copy of a database holding --base orders. The
// time of the backup that an export of the full database takes first is measured on its own. Work
// files go to --dir (default: a temporary folder), which must have room for about 1 KB per order.
//
// With --postgresql the same is done on a PostgreSQL server that the benchmark starts for itself
// (Debian's server package, a new cluster in a temporary folder, the settings of a fresh
// installation): a new database with the table for "empty", a copy of the database of --base
// orders (CREATE DATABASE ... TEMPLATE) for "full", the writer connected over the Unix socket.
// Beside the program's own processor time it then tells the server's: that of the server process
// which served the export (read from the postmaster once it has reaped that process), so that
// the work of both sides can be weighed on a machine that other work shares.

#include "common/BackupCopy.h"
#include "export/orders/OrdersConnection.h"
#include "export/orders/OrdersDatabaseBackup.h"
#include "export/orders/OrdersDatabaseWriter.h"
#include "export/orders/OrdersTemplate.h"
#include "export/orders/PostgresOrdersSchema.h"
#include "export/orders/PostgresOrdersWriter.h"
#include "grid/ResultGrid.h"
#include "PostgresTestServer.h"
#include "SilentPrompter.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <unistd.h>

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

enum class Keys {
    // As resellers give them: each of five vendors numbers its references upwards, so new keys
    // join the index at five places.
    Growing,
    // Worst case: every new key lands at a random place of the index.
    Random,
};

// The reference of an order.
QString referenceOf(int order, Keys keys)
{
    if (keys == Keys::Growing)
        return QString::number(500000000 + order);
    const quint32 scatter = static_cast<quint32>(order) * 2654435761u;
    return QStringLiteral("%1").arg(scatter, 8, 16, QLatin1Char('0'));
}

// Orders first .. first + count - 1, each a grid row as the parsing run makes it for an order
// notification with a full template.
std::unique_ptr<ResultGrid> ordersGrid(int first, int count, Keys keys)
{
    static const QStringList titles =
        QStringLiteral(
            "File Name|From|OrderDate|OrderNumber|ProductName|Reference|PaymentMethod|OrderStatus|"
            "ProductID|SelectedOptions|Quantity|Price|SerialNumbers|Total|FirstName|LastName|"
            "FullName|"
            "Company|Street|City|State|Zip|Country|Phone|Email|Promotion|Discount")
            .split(QLatin1Char('|'));
    auto grid = std::make_unique<ResultGrid>();
    for (const QString &title : titles)
        grid->addColumn(title, 100);
    static const QStringList vendors{QStringLiteral("Shareit"), QStringLiteral("Avangate"),
                                     QStringLiteral("PayPro"), QStringLiteral("Fastspring"),
                                     QStringLiteral("orders@shop.example")};
    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int order = first; order < first + count; ++order) {
        const QString number = QString::number(100000000 + order);
        rows.push_back({QStringLiteral("order-%1.eml").arg(number),
                        vendors[order % vendors.size()],
                        QStringLiteral("2024-%1-%2")
                            .arg(1 + order % 12, 2, 10, QLatin1Char('0'))
                            .arg(1 + order % 28, 2, 10, QLatin1Char('0')),
                        number,
                        QStringLiteral("Quorvix Batch Edition (1 licence)"),
                        referenceOf(order, keys),
                        QStringLiteral("Credit card"),
                        QStringLiteral("Completed"),
                        QString::number(300000 + order % 50),
                        QStringLiteral("Download"),
                        QString::number(1 + order % 5),
                        QStringLiteral("49.95 EUR"),
                        QStringLiteral("QVX-%1").arg(qint64(order) * 7919, 8, 36),
                        QStringLiteral("59.44 EUR"),
                        QStringLiteral("Anna"),
                        QStringLiteral("Schmidt"),
                        QStringLiteral("Anna Schmidt"),
                        QStringLiteral("Schmidt & Söhne GmbH"),
                        QStringLiteral("Hauptstraße %1").arg(order % 200),
                        QStringLiteral("Berlin"),
                        QString(),
                        QStringLiteral("10115"),
                        QStringLiteral("Germany"),
                        QStringLiteral("+49 30 1234567"),
                        QStringLiteral("anna.schmidt%1@example.com").arg(order),
                        QString(),
                        QStringLiteral("0.00")});
    }
    grid->appendRows(rows);
    return grid;
}

bool fail(const QString &message)
{
    QTextStream(stderr) << "orders_append_bench: " << message << Qt::endl;
    return false;
}

bool freshCopy(const QString &source, const QString &target)
{
    QFile::remove(target);
    return BackupCopy::make(source, target) == target || fail("cannot copy to " + target);
}

struct Timing {
    double wall = -1;     // seconds
    double cpu = -1;      // seconds of processor time of this process
    double serverCpu = 0; // seconds of processor time of the server's processes, if any
};

// One kind of orders database: what the benchmark does with it. `append` returns the records
// added, or -1 after printing the error. `serverSeconds`, when set, tells the processor time
// that the server's processes used up to now (including those of connections closed so far).
struct Store {
    std::function<int(const QString &database, const ResultGrid &grid)> append;
    std::function<bool(const QString &database)> makeEmpty;
    std::function<bool(const QString &source, const QString &database)> copy;
    std::function<double()> serverSeconds;
};

// Appends `grid` to `database`; a negative wall time on failure.
Timing timedAppend(const Store &store, const QString &database, const ResultGrid &grid)
{
    const double serverStart = store.serverSeconds ? store.serverSeconds() : 0;
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    const int added = store.append(database, grid);
    Timing timing{static_cast<double>(timer.nsecsElapsed()) / 1e9,
                  static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC,
                  store.serverSeconds ? store.serverSeconds() - serverStart : 0};
    if (added != grid.rowCount()) {
        fail(QStringLiteral("%1 of %2 rows added").arg(added).arg(grid.rowCount()));
        timing.wall = -1;
    }
    return timing;
}

bool makeBase(const Store &store, const QString &database, int orders, Keys keys)
{
    if (!store.makeEmpty(database))
        return false;
    constexpr int kChunk = 100000;
    for (int first = 0; first < orders; first += kChunk) {
        const auto grid = ordersGrid(first, std::min(kChunk, orders - first), keys);
        if (timedAppend(store, database, *grid).wall < 0)
            return false;
    }
    return true;
}

// The SQLite database files of `dir`, made from the template database.
Store sqliteStore(OrdersDatabaseWriter &writer, const QString &templatePath)
{
    return {[&writer](const QString &path, const ResultGrid &grid) {
                const auto result = writer.append(path, grid);
                if (result.status != OrdersDatabaseWriter::Result::Status::Written)
                    return fail(result.error), -1;
                return result.records.added;
            },
            [templatePath](const QString &path) { return freshCopy(templatePath, path); },
            [](const QString &source, const QString &path) { return freshCopy(source, path); },
            {}};
}

// The fields of /proc/PID/stat after the program name, or none when the process is gone.
QStringList processStat(const QString &pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = file.readAll();
    return QString::fromLatin1(line.mid(line.lastIndexOf(')') + 2)).split(QLatin1Char(' '));
}

// The children of the postmaster `pid` that serve a connection or some other passing work, or are
// ending: all but the server's own processes that live as long as it does. A process that is
// ending has no command line left, and its processor time joins the postmaster's only once the
// postmaster has reaped it.
int passingServerProcesses(const QString &pid)
{
    static const QList<QByteArray> lasting{"checkpointer", "background writer", "walwriter",
                                           "autovacuum launcher", "logical replication launcher"};
    int count = 0;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const QStringList fields = entry.front().isDigit() ? processStat(entry) : QStringList();
        if (fields.size() < 2 || fields[1] != pid)
            continue;
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(entry));
        const QByteArray commandLine =
            file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        count += std::any_of(lasting.cbegin(), lasting.cend(),
                             [&](const QByteArray &name) { return commandLine.contains(name); })
                     ? 0
                     : 1;
    }
    return count;
}

// Processor time of the server whose postmaster is `pid`: its own and that of the processes it
// has reaped, so a connection's share counts once the connection has ended. Waits (up to five
// seconds) until the processes of connections just closed are gone.
double serverSeconds(const QString &pid)
{
    for (int wait = 0; wait < 500 && passingServerProcesses(pid) > 0; ++wait)
        QThread::msleep(10);
    const QStringList fields = processStat(pid);
    if (fields.size() < 15)
        return 0;
    // utime, stime, cutime, cstime: fields 14 to 17 of the line, in clock ticks.
    double ticks = 0;
    for (int field = 11; field <= 14; ++field)
        ticks += fields[field].toDouble();
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Databases of the PostgreSQL `server`, reached over its Unix socket.
Store postgresStore(PostgresOrdersWriter &writer, PostgresTestServer &server)
{
    QFile pidFile(server.socketFolder() + QStringLiteral("/data/postmaster.pid"));
    const QString postmaster = pidFile.open(QIODevice::ReadOnly)
                                   ? QString::fromLatin1(pidFile.readLine()).trimmed()
                                   : QString();

    const auto run = [&server](const QString &database, const QString &sql) {
        const QString cause = server.execute(database, sql);
        return cause.isEmpty() || fail(cause);
    };
    return {[&writer, &server](const QString &database, const ResultGrid &grid) {
                QString cause;
                const auto target = PostgresTarget::fromUri(server.socketUri(database), &cause);
                const auto result = writer.write(*target, grid);
                if (result.status != PostgresOrdersWriter::Result::Status::Written)
                    return fail(result.error), -1;
                return result.records.added;
            },
            [run](const QString &database) {
                return run(QStringLiteral("postgres"),
                           QStringLiteral("DROP DATABASE IF EXISTS %1").arg(database)) &&
                       run(QStringLiteral("postgres"),
                           QStringLiteral("CREATE DATABASE %1").arg(database)) &&
                       run(database, PostgresOrdersSchema::definition().join(u';'));
            },
            [run](const QString &source, const QString &database) {
                // As a team's database would be after its server's automatic upkeep.
                return run(source, QStringLiteral("VACUUM ANALYZE \"MyOrders1\"")) &&
                       run(QStringLiteral("postgres"),
                           QStringLiteral("DROP DATABASE IF EXISTS %1").arg(database)) &&
                       run(QStringLiteral("postgres"),
                           QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(database, source));
            },
            [postmaster] {
                return serverSeconds(postmaster);
            }};
}

double backupSeconds(const QString &path)
{
    if (!QFileInfo::exists(path))
        return -1; // a server database: no backup copy
    OrdersConnection connection(path, SqliteBusyPolicy{});
    if (!connection.open().isEmpty())
        return -1;
    QElapsedTimer timer;
    timer.start();
    const bool copied =
        !OrdersDatabaseBackup::take(connection.database(), path, path + QStringLiteral(".backup"),
                                    SqliteBusyPolicy{})
             .isEmpty();
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    QFile::remove(path + QStringLiteral(".backup"));
    return copied ? seconds : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void printMedians(const QString &what, double empty, double full, int rows)
{
    out() << QStringLiteral("median %1: empty %2 s (%3 rows/s), full %4 s (%5 rows/s), ratio %6")
                 .arg(what)
                 .arg(empty, 0, 'f', 3)
                 .arg(rows / empty, 0, 'f', 0)
                 .arg(full, 0, 'f', 3)
                 .arg(rows / full, 0, 'f', 0)
                 .arg(full / empty, 0, 'f', 2)
          << Qt::endl;
}

struct Options {
    int base = 1000000;
    int rows = 100000;
    int repeat = 3;
    QString dir;
    Keys keys = Keys::Growing;
    bool postgres = false;
};

int run(const Options &options)
{
    std::unique_ptr<QTemporaryDir> temporary;
    QString dir = options.dir;
    if (dir.isEmpty()) {
        temporary = std::make_unique<QTemporaryDir>();
        dir = temporary->path();
    }
    const QString templatePath = OrdersTemplate::find();
    if (templatePath.isEmpty() && !options.postgres)
        return fail(QStringLiteral("the template database MyOrders0.mdb0 is not found")), 1;
    SilentPrompter prompter;
    OrdersDatabaseWriter sqliteWriter(prompter, ProductCodeTable(), templatePath);
    PostgresOrdersWriter postgresWriter(prompter, ProductCodeTable(), {});
    PostgresTestServer server;
    Store store;
    QString base = dir + QStringLiteral("/base.mdb");
    QString target = dir + QStringLiteral("/target.mdb");
    if (options.postgres) {
        if (const QString cause = server.start(true); !cause.isEmpty())
            return fail(cause), 1;
        out() << "PostgreSQL server in " << server.socketFolder() << Qt::endl;
        store = postgresStore(postgresWriter, server);
        base = QStringLiteral("base");
        target = QStringLiteral("target");
    } else {
        store = sqliteStore(sqliteWriter, templatePath);
    }
    out() << "Making a database of " << options.base << " orders..." << Qt::endl;
    out() << "Keys: " << (options.keys == Keys::Growing ? "growing" : "random") << Qt::endl;
    if (!makeBase(store, base, options.base, options.keys))
        return 1;
    const auto grid = ordersGrid(options.base, options.rows, options.keys);

    std::vector<double> empty, full, emptyCpu, fullCpu, emptyBoth, fullBoth;
    for (int round = 1; round <= options.repeat; ++round) {
        Timing emptyTime, fullTime;
        if (store.makeEmpty(target))
            emptyTime = timedAppend(store, target, *grid);
        if (store.copy(base, target))
            fullTime = timedAppend(store, target, *grid);
        if (emptyTime.wall < 0 || fullTime.wall < 0)
            return 1;
        empty.push_back(emptyTime.wall);
        full.push_back(fullTime.wall);
        emptyCpu.push_back(emptyTime.cpu);
        fullCpu.push_back(fullTime.cpu);
        emptyBoth.push_back(emptyTime.cpu + emptyTime.serverCpu);
        fullBoth.push_back(fullTime.cpu + fullTime.serverCpu);
        out() << QStringLiteral("round %1: empty %2 s (cpu %3 s, server %4 s), %5 orders %6 s "
                                "(cpu %7 s, server %8 s), ratio %9")
                     .arg(round)
                     .arg(emptyTime.wall, 0, 'f', 3)
                     .arg(emptyTime.cpu, 0, 'f', 3)
                     .arg(emptyTime.serverCpu, 0, 'f', 3)
                     .arg(options.base)
                     .arg(fullTime.wall, 0, 'f', 3)
                     .arg(fullTime.cpu, 0, 'f', 3)
                     .arg(fullTime.serverCpu, 0, 'f', 3)
                     .arg(fullTime.wall / emptyTime.wall, 0, 'f', 2)
              << Qt::endl;
    }
    const double e = median(empty), f = median(full);
    printMedians(QStringLiteral("wall"), e, f, options.rows);
    printMedians(QStringLiteral("cpu"), median(emptyCpu), median(fullCpu), options.rows);
    if (options.postgres) {
        printMedians(QStringLiteral("cpu of program and server"), median(emptyBoth),
                     median(fullBoth), options.rows);
    }
    if (!options.postgres) {
        out() << QStringLiteral("backup of the database of %1 orders (%2 MB): %3 s")
                     .arg(options.base)
                     .arg(QFileInfo(base).size() / 1e6, 0, 'f', 0)
                     .arg(backupSeconds(base), 0, 'f', 3)
              << Qt::endl;
    }
    const bool met = f / e <= 1.5 && options.rows / std::max(e, f) >= 50000;
    out() << (met ? "targets met" : "targets MISSED") << Qt::endl;
    return met ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption base(QStringLiteral("base"), QStringLiteral("Orders already stored."),
                                  QStringLiteral("n"), QStringLiteral("1000000"));
    const QCommandLineOption rows(QStringLiteral("rows"), QStringLiteral("Orders appended."),
                                  QStringLiteral("n"), QStringLiteral("100000"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Rounds."),
                                    QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption dir(QStringLiteral("dir"), QStringLiteral("Folder for work files."),
                                 QStringLiteral("folder"));
    const QCommandLineOption random(QStringLiteral("random-keys"),
                                    QStringLiteral("Keys in random order (worst case)."));
    const QCommandLineOption postgres(
        QStringLiteral("postgresql"),
        QStringLiteral("Into a PostgreSQL server that the benchmark starts, not SQLite files."));
    parser.addOptions({base, rows, repeat, dir, random, postgres});
    parser.process(app);
    Options options;
    options.base = parser.value(base).toInt();
    options.rows = parser.value(rows).toInt();
    options.repeat = std::max(1, parser.value(repeat).toInt());
    options.dir = parser.value(dir);
    options.keys = parser.isSet(random) ? Keys::Random : Keys::Growing;
    options.postgres = parser.isSet(postgres);
    return run(options);
}
