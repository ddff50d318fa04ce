/*
 * Appends the grid's rows to an orders database file within a transaction. write() first makes
 * sure there is a database, creating it from the template with the user's consent or backing up
 * the one it finds; append() skips both steps. Both then open the connection and go through
 * appendOpen(). Errors travel as cause texts, where an empty text means success, and failed()
 * turns a cause into the result.
 */
#include "OrdersDatabaseWriter.h"

#include "common/AppInfo.h"
#include "common/Prompter.h"
#include "OrdersBackupPath.h"
#include "OrdersColumnPlan.h"
#include "OrdersConnection.h"
#include "OrdersDatabaseBackup.h"
#include "OrdersDatabaseFile.h"
#include "OrdersTable.h"
#include "OrdersTemplate.h"
#include "OrdersTransaction.h"

#include <QDir>
#include <QFileInfo>

namespace {

using Result = OrdersDatabaseWriter::Result;

// `what` is the verb phrase that completes "Cannot ... the orders database", such as "create" or
// "write to". The counts default to zero for failures that come before the first row.
Result failed(const QString &what, const QString &path, const QString &cause,
              const OrdersAppender::Counts &counts = {})
{
    Result result;
    result.status = Result::Status::Failed;
    result.added = counts.added;
    result.skipped = counts.skipped;
    result.error = QStringLiteral("Cannot %1 the orders database \"%2\": %3")
                       .arg(what, QDir::toNativeSeparators(path), cause);
    return result;
}

QString templateCause(const QString &templatePath)
{
    // An empty path and a folder bearing the template's name both count as not found.
    if (!templatePath.isEmpty() && QFileInfo(templatePath).isFile())
        return {};
    return QStringLiteral("the template database %1 was not found (looked in the current "
                          "folder, beside the program and in its data folder)")
        .arg(OrdersTemplate::fileName());
}

} // namespace

// The clock is a member function object rather than a direct call, and write() reads it for the
// backup's time stamp.
OrdersDatabaseWriter::OrdersDatabaseWriter(Prompter &prompter, ProductCodeTable codes,
                                           QString templatePath)
    : m_prompter(prompter), m_codes(std::move(codes)), m_templatePath(std::move(templatePath)),
      m_clock([] { return QDateTime::currentDateTime(); })
{
}

Result OrdersDatabaseWriter::write(const QString &path, const ResultGrid &grid,
                                   const Progress &progress)
{
    // Taken before anything is created, because the file exists in both cases later on. It decides
    // about the backup below: a database just made from the template gets none.
    const bool existed = QFileInfo::exists(path);
    if (!existed) {
        // The question comes before the template check, so a user who declines sees no error about
        // a missing template.
        if (!askToCreate(path))
            return {Result::Status::Declined, 0, 0, {}};
        QString cause = templateCause(m_templatePath);
        if (cause.isEmpty())
            cause = OrdersDatabaseFile::createFromTemplate(m_templatePath, path);
        if (!cause.isEmpty())
            return failed(QStringLiteral("create"), path, cause);
    }
    OrdersConnection connection(path, m_policy);
    if (const QString cause = connection.open(); !cause.isEmpty())
        return failed(QStringLiteral("open"), path, cause);
    // The backup needs the open connection, and it must precede appendOpen() so that it holds the
    // database without this run's rows.
    if (existed) {
        OrdersDatabaseBackup::take(connection.database(), path,
                                   OrdersBackupPath::of(path, m_clock()), m_policy);
    }
    return appendOpen(connection, path, grid, progress);
}

Result OrdersDatabaseWriter::append(const QString &path, const ResultGrid &grid,
                                    const Progress &progress)
{
    OrdersConnection connection(path, m_policy);
    if (const QString cause = connection.open(); !cause.isEmpty())
        return failed(QStringLiteral("open"), path, cause);
    return appendOpen(connection, path, grid, progress);
}

bool OrdersDatabaseWriter::askToCreate(const QString &path)
{
    // Shown untranslated, with a blank ending the second line.
    const QString question = QStringLiteral("File '") + QDir::toNativeSeparators(path) +
                             QStringLiteral("'\ndoes not exist. \nDo you want to create a new "
                                            "database ?");
    return m_prompter.askYesNo(AppInfo::titleText(), question, Prompter::Tone::Warning);
}

// Runs the append on a connection that is already open. The transaction begins before the table is
// prepared, so the preparation falls inside it as well.
Result OrdersDatabaseWriter::appendOpen(OrdersConnection &connection, const QString &path,
                                        const ResultGrid &grid, const Progress &progress)
{
    // Remembers the last reported progress so that the waiting callback can repeat it: if the wait
    // comes at 40, the caller gets 40 again and the bar does not jump. It and `tracked` are
    // declared before the transaction, whose callback refers to them, and so outlive it.
    int percent = 0;
    const Progress tracked = [&progress, &percent](int value) {
        percent = value;
        if (progress)
            progress(value);
    };
    // While waiting for another program, the caller's window stays alive.
    OrdersTransaction transaction(connection.database(), m_policy,
                                  [&tracked, &percent] { tracked(percent); });
    if (const QString cause = transaction.begin(); !cause.isEmpty())
        return failed(QStringLiteral("write to"), path, cause);
    OrdersTable table(connection.database());
    OrdersMessageGate messages(m_prompter);
    OrdersAppender appender(grid, table, transaction, m_codes, messages, tracked);
    // A failed preparation skips the rows altogether, but still reaches the commit step below.
    QString cause = table.prepare(OrdersColumnPlan(grid).fieldNames());
    if (cause.isEmpty())
        cause = appender.appendAll();
    // Rows stored before an error stay: the transaction is committed in either case.
    const QString commitCause = transaction.isOpen() ? transaction.commit() : QString();
    // The first error wins; a commit error is reported only when the rows themselves went through.
    if (cause.isEmpty())
        cause = commitCause;
    // The counts go along with the error, since rows added before it may have been stored.
    if (!cause.isEmpty())
        return failed(QStringLiteral("write to"), path, cause, appender.counts());
    return {Result::Status::Written, appender.counts().added, appender.counts().skipped, {}};
}
