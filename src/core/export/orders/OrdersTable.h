#pragma once

#include <optional>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The table MyOrders1 of an open orders database. The duplicate test is the unique index of
// OrderID: the insert skips a record whose key is stored, and contains() looks a key up in it.
// Every value is bound; the statements hold only the fixed names of OrdersFieldMap.
class OrdersTable {
public:
    explicit OrdersTable(QSqlDatabase &database);

    // Checks the table (OrdersSchema::check) and prepares the statements for `fieldNames`, which
    // must come from OrdersFieldMap. Returns the cause of a failure, or the empty text.
    QString prepare(const QStringList &fieldNames);

    // Whether a record has this (non-empty) key in OrderID; nothing on a database error.
    std::optional<bool> contains(const QString &key, QString *cause);

    enum class Insert { Added, AlreadyStored, Failed };
    // Appends a record with `values` for the prepared fields and `key` as OrderID (NULL when
    // empty). A record whose key is already stored, by this run or by another program meanwhile,
    // is not appended.
    Insert insert(const QVariantList &values, const QString &key, QString *cause);

private:
    QSqlDatabase &m_database;
    QSqlQuery m_lookup;
    QSqlQuery m_insert;
    QStringList m_placeholders; // of the insert: one per field, then OrderID
};
