#include "OrdersDatabaseWriter.h"

#include "common/AppInfo.h"
#include "common/MessageTranslator.h"
#include "common/Prompter.h"
#include "OrdersConnection.h"
#include "OrdersDatabaseBackup.h"
#include "OrdersDatabaseFile.h"
#include "OrdersExport.h"
#include "OrdersTemplate.h"
#include "SqliteOrdersBackEnd.h"

#include <QDir>
#include <QFileInfo>

namespace {

using Result = OrdersDatabaseWriter::Result;

Result failed(const QString &what, const QString &path, const QString &cause,
              const std::optional<RecordCounts> &records = std::nullopt)
{
    return Result::failed(what, QDir::toNativeSeparators(path), cause, records);
}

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
    const bool existed = QFileInfo::exists(path);
    if (existed) {
        if (const QString cause = OrdersDatabaseFile::problem(path); !cause.isEmpty())
            return failed(QStringLiteral("write to"), path, cause);
    } else {
        if (!askToCreate(path))
            return {Result::Status::Declined, {}, {}};
        QString cause = templateCause(m_templatePath);
        if (cause.isEmpty())
            cause = OrdersDatabaseFile::createFromTemplate(m_templatePath, path);
        if (!cause.isEmpty())
            return failed(QStringLiteral("create"), path, cause);
    }
    OrdersConnection connection(path, m_policy);
    if (const QString cause = connection.open(); !cause.isEmpty())
        return failed(QStringLiteral("open"), path, cause);
    if (existed && hooks.backupPath)
        OrdersDatabaseBackup::take(connection.database(), path, hooks.backupPath(), m_policy);
    return appendOpen(connection, path, grid, hooks);
}

Result OrdersDatabaseWriter::append(const QString &path, const ResultGrid &grid, const Hooks &hooks)
{
    if (const QString cause = OrdersDatabaseFile::problem(path); !cause.isEmpty())
        return failed(QStringLiteral("write to"), path, cause);
    OrdersConnection connection(path, m_policy);
    if (const QString cause = connection.open(); !cause.isEmpty())
        return failed(QStringLiteral("open"), path, cause);
    return appendOpen(connection, path, grid, hooks);
}

bool OrdersDatabaseWriter::askToCreate(const QString &path)
{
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
        OrdersExport::run(backEnd, grid, m_codes, m_prompter, hooks.rowAdded);
    if (!outcome.error.isEmpty())
        return failed(QStringLiteral("write to"), path, outcome.error, outcome.records);
    return {Result::Status::Written, *outcome.records, {}};
}
