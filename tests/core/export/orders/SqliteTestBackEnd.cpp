/*
 * Runs the shared orders database cases against a SQLite file in a temporary directory. setUp()
 * has to succeed first, because the template path it finds is used both for copying a database and
 * for the writer. freshDatabase() comes next, since it sets the path that writing, executing and
 * reading then share.
 */
#include "SqliteTestBackEnd.h"

#include "export/orders/OrdersDatabaseFile.h"
#include "export/orders/OrdersDatabaseWriter.h"
#include "export/orders/OrdersTemplate.h"
#include "OrdersTestSupport.h"

#include <QFile>

QString SqliteTestBackEnd::setUp()
{
    m_template = OrdersTemplate::find();
    return m_template.isEmpty() ? QStringLiteral("the built template database is missing")
                                : QString();
}

QString SqliteTestBackEnd::freshDatabase(bool withTable)
{
    // Replacing the pointer destroys the former QTemporaryDir, which removes its directory and the
    // previous database with it.
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("Orders.mdb"));
    if (withTable)
        return OrdersDatabaseFile::createFromTemplate(m_template, m_path);
    QFile file(m_path); // an empty file is an empty SQLite database
    return file.open(QIODevice::WriteOnly) ? QString() : file.errorString();
}

OrdersTestBackEnd::Written SqliteTestBackEnd::write(const ResultGrid &grid, Prompter &prompter,
                                                    const Hooks &hooks)
{
    OrdersDatabaseWriter writer(prompter, OrdersTestSupport::codes(), m_template);
    writer.setOptions(options);
    const auto result = writer.append(m_path, grid, {{}, hooks.rowAdded, hooks.waiting});
    return {result.status == OrdersDatabaseWriter::Result::Status::Written, result.records,
            result.error};
}

QString SqliteTestBackEnd::execute(const QString &sql)
{
    // The text is cut at each semicolon, so a statement must not hold one inside a quoted value.
    for (const QString &statement : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        OrdersTestSupport::execute(m_path, statement);
    return {};
}

QStringList SqliteTestBackEnd::stored(const QString &fields)
{
    return OrdersTestSupport::stored(m_path, fields);
}

QStringList SqliteTestBackEnd::fields()
{
    return OrdersTestSupport::query(
        m_path, QStringLiteral("SELECT name FROM pragma_table_info('MyOrders1')"));
}
