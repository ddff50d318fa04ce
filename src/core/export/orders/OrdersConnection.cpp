#include "OrdersConnection.h"

#include "SqlErrorText.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

namespace {

// The file as an SQLite URI that opens it for reading and writing but never creates it. The path
// travels percent-encoded, so no character of it ("?", "#", "%", ";") can add a parameter or
// change the connection.
QString readWriteUri(const QString &path)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

OrdersConnection::OrdersConnection(const QString &path, const SqliteBusyPolicy &policy)
    : m_name(QStringLiteral("quorvix-orders-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_database.setDatabaseName(readWriteUri(path));
    m_database.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(policy.busyTimeoutMs));
}

OrdersConnection::~OrdersConnection()
{
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QString OrdersConnection::open()
{
    if (!m_database.isValid())
        return QStringLiteral("the SQLite driver of Qt (QSQLITE) is not available");
    if (!m_database.open())
        return SqlErrorText::of(m_database.lastError());
    // A large run touches index pages all over a big database. With SQLite's small default page
    // cache, changed pages spill to the file in the middle of the transaction, each spill
    // syncing the journal; a cache of 64 MB keeps them in memory until the commit.
    QSqlQuery(QStringLiteral("PRAGMA cache_size = -65536"), m_database).finish();
    return {};
}
