#pragma once

#include "OrdersBackEnd.h"

#include <optional>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The table MyOrders1 of an open orders database. The duplicate test is the unique indexes of
// OrderID and MessageKey: the insert skips a record with a key that is stored, and contains()
// looks keys up in them. Every value is bound; the statements hold only the fixed names of
// OrdersFieldMap.
class OrdersTable {
public:
    using Keys = OrdersBackEnd::Keys;

    explicit OrdersTable(QSqlDatabase &database);

    // Checks the table (OrdersSchema::check) and prepares the statements for `fieldNames`, which
    // must come from OrdersFieldMap, and OrderID, and MessageKey with `messageKeys`. Returns the
    // cause of a failure, or the empty text.
    QString prepare(const QStringList &fieldNames, bool messageKeys);

    // Whether a record has one of these keys; nothing on a database error.
    std::optional<bool> contains(const Keys &keys, QString *cause);

    enum class Insert { Added, AlreadyStored, Failed };
    // Appends a record with `values` for the prepared fields and the keys (an empty key is
    // NULL). A record with a key that is already stored, by this run or by another program
    // meanwhile, is not appended.
    Insert insert(const QVariantList &values, const Keys &keys, QString *cause);

private:
    // The keys that the statements bind, in the order of their fields.
    QVariantList boundKeys(const Keys &keys) const;

    QSqlDatabase &m_database;
    QSqlQuery m_lookup;
    QSqlQuery m_insert;
    QStringList m_placeholders; // of the insert: one per field, then one per key field
    bool m_messageKeys = false;
};
