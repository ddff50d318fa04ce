/*
 * Brings a result grid into an SQLite orders file: the file is tested or created from the
 * template, opened, upgraded and backed up where needed, and then filled through OrdersExport. The
 * two public entry points differ in how they reach an open connection and in whether a backup may
 * be taken; both end in exportInto(), which keeps the order consent, backup, upgrade, rows. The
 * helper steps report trouble as a non-empty cause text, which is turned into a Result that names
 * the file.
 */
#include "OrdersDatabaseWriter.h"

#include "common/AppInfo.h"
#include "common/MessageTranslator.h"
#include "common/Prompter.h"
#include "OrdersColumnPlan.h"
#include "OrdersConnection.h"
#include "OrdersDatabaseBackup.h"
#include "OrdersDatabaseFile.h"
#include "OrdersExport.h"
#include "OrdersSchema.h"
#include "OrdersTemplate.h"
#include "OrdersTransaction.h"
#include "OrdersUpgrade.h"
#include "SqliteOrdersBackEnd.h"

#include <QDir>
#include <QFileInfo>

namespace {

using Result = OrdersDatabaseWriter::Result;

// Converts the path to the platform's separators here, so callers pass it as they received it.
// `records` stays empty when the export ended before the rows were run; appendOpen() passes on
// what the database kept.
Result failed(const QString &what, const QString &path, const QString &cause,
              const std::optional<RecordCounts> &records = std::nullopt)
{
    return Result::failed(what, QDir::toNativeSeparators(path), cause, records);
}

// Covers an empty path as well as one that no longer leads to a regular file, so a template that
// vanished after it was looked up gives the same message.
QString templateCause(const QString &templatePath)
{
    if (!templatePath.isEmpty() && QFileInfo(templatePath).isFile())
        return {};
    return QStringLiteral("the template database %1 was not found (looked in the current "
                          "folder, beside the program and in its data folder)")
        .arg(OrdersTemplate::fileName());
}

} // namespace

OrdersDatabaseWriter::OrdersDatabaseWriter(Prompter &prompter, ProductCodeTable codes,
                                           QString templatePath)
    : m_prompter(prompter), m_codes(std::move(codes)), m_templatePath(std::move(templatePath))
{
}

Result OrdersDatabaseWriter::write(const QString &path, const ResultGrid &grid, const Hooks &hooks)
{
    // Remembered before anything is created, because the file exists in both cases by the time
    // exportInto() is called. A fresh copy of the template gives false here and so gets no backup.
    const bool existed = QFileInfo::exists(path);
    if (existed) {
        if (const QString cause = OrdersDatabaseFile::problem(path); !cause.isEmpty())
            return failed(QStringLiteral("write to"), path, cause);
    } else {
        // The question comes before the template is looked at: a user who answers No gets Declined
        // even when the template is missing.
        if (!askToCreate(path))
            return {Result::Status::Declined, {}, {}};
        QString cause = templateCause(m_templatePath);
        if (cause.isEmpty())
            cause = OrdersDatabaseFile::createFromTemplate(m_templatePath, path);
        // No cause also covers a file that another program created meanwhile; the export then goes
        // on with that database.
        if (!cause.isEmpty())
            return failed(QStringLiteral("create"), path, cause);
    }
    OrdersConnection connection(path, m_policy);
    if (const QString cause = connection.open(); !cause.isEmpty())
        return failed(QStringLiteral("open"), path, cause);
    return exportInto(connection, path, grid, hooks,
                      existed ? hooks.backupPath : std::function<QString()>());
}

Result OrdersDatabaseWriter::append(const QString &path, const ResultGrid &grid, const Hooks &hooks)
{
    if (const QString cause = OrdersDatabaseFile::problem(path); !cause.isEmpty())
        return failed(QStringLiteral("write to"), path, cause);
    OrdersConnection connection(path, m_policy);
    if (const QString cause = connection.open(); !cause.isEmpty())
        return failed(QStringLiteral("open"), path, cause);
    // The empty function makes exportInto() skip the backup, and it also lets the upgrade question
    // know that none will be taken.
    return exportInto(connection, path, grid, hooks, {});
}

Result OrdersDatabaseWriter::exportInto(OrdersConnection &connection, const QString &path,
                                        const ResultGrid &grid, const Hooks &hooks,
                                        const std::function<QString()> &backupPath)
{
    bool needsUpgrade = false;
    // A result here ends the export before the backup, so a declined or refused upgrade leaves no
    // backup file behind.
    if (auto ended = consentToUpgrade(connection, path, grid, bool(backupPath), &needsUpgrade))
        return *ended;
    // The backup keeps the database as it was before the upgrade too.
    if (backupPath)
        OrdersDatabaseBackup::take(connection.database(), path, backupPath(), m_policy);
    if (needsUpgrade) {
        // The upgrade is committed by itself: if appending the rows fails afterwards, the new
        // field and its index stay in the database.
        if (const QString cause = upgrade(connection, hooks); !cause.isEmpty())
            return failed(QStringLiteral("upgrade"), path, cause);
    }
    return appendOpen(connection, path, grid, hooks);
}

std::optional<Result> OrdersDatabaseWriter::consentToUpgrade(OrdersConnection &connection,
                                                             const QString &path,
                                                             const ResultGrid &grid, bool backup,
                                                             bool *upgrade)
{
    *upgrade = false;
    if (!m_options.storeMessageOnce)
        return std::nullopt; // MessageKey is not written: an older database will do
    QSqlDatabase &database = connection.database();
    // A file that cannot be read, and a table that this grid cannot be written to anyway, are
    // left for the export to report (after the backup, as for any database).
    QString cause;
    const std::optional<bool> lacks = OrdersSchema::lacksMessageKey(database, &cause);
    // Going on without an upgrade covers three cases: the structure could not be read, nothing is
    // lacking, or the table fails the check. The check is run with false because the missing
    // message key is what the question is about; a table without the unique index on OrderID, for
    // example, is not offered an upgrade that would not help it.
    if (!lacks || !*lacks ||
        !OrdersSchema::check(database, OrdersColumnPlan(grid).fieldNames(), false).isEmpty())
        return std::nullopt;
    switch (OrdersUpgrade::ask(m_options, m_prompter, m_translator, QDir::toNativeSeparators(path),
                               backup)) {
    case OrdersUpgrade::Consent::Given:
        *upgrade = true;
        return std::nullopt;
    case OrdersUpgrade::Consent::Declined:
        return Result{Result::Status::Declined, {}, {}};
    case OrdersUpgrade::Consent::Refused:
        break;
    }
    return failed(QStringLiteral("upgrade"), path, OrdersUpgrade::refusal(m_options));
}

QString OrdersDatabaseWriter::upgrade(OrdersConnection &connection, const Hooks &hooks)
{
    // Another program may upgrade the same file at the same time: the write lock of the
    // transaction lets one do it, and the other then finds the field there.
    OrdersTransaction transaction(connection.database(), m_policy, hooks.waiting);
    QString cause = transaction.begin();
    if (cause.isEmpty())
        cause = OrdersSchema::addMessageKey(connection.database());
    if (cause.isEmpty())
        cause = transaction.commit();
    return cause; // a transaction still open is rolled back
}

bool OrdersDatabaseWriter::askToCreate(const QString &path)
{
    // The question is translated piece by piece so that the path stays out of the texts that are
    // looked up.
    const auto translated = [this](const QString &text) {
        return m_translator ? m_translator->translate(text) : text;
    };
    // Three lines, the second ending in a blank.
    const QString question = translated(QStringLiteral("File")) + QStringLiteral(" '") +
                             QDir::toNativeSeparators(path) + QStringLiteral("'\n") +
                             translated(QStringLiteral("does not exist.")) + QStringLiteral(" \n") +
                             translated(QStringLiteral("Do you want to create a new database ?"));
    return m_prompter.askYesNo(AppInfo::titleText(), question, Prompter::Tone::Warning);
}

Result OrdersDatabaseWriter::appendOpen(OrdersConnection &connection, const QString &path,
                                        const ResultGrid &grid, const Hooks &hooks)
{
    SqliteOrdersBackEnd backEnd(connection.database(), m_policy, hooks.waiting);
    const OrdersExport::Outcome outcome =
        OrdersExport::run(backEnd, grid, {m_codes, m_options.storeMessageOnce, m_translator},
                          m_prompter, hooks.rowAdded);
    if (!outcome.error.isEmpty())
        return failed(QStringLiteral("write to"), path, outcome.error, outcome.records);
    // The records are set here, since OrdersExport::run() leaves them empty only together with an
    // error.
    return {Result::Status::Written, *outcome.records, {}};
}
