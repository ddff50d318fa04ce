#pragma once

#include <functional>
#include <optional>
#include <QString>
#include <QStringList>
#include <QVariantList>

// One kind of orders database as the shared export logic (OrdersExport) sees it: the table
// MyOrders1 of an open connection, written inside one transaction. A back end knows only its SQL
// dialect and its connection; the rules (keys, conversions, duplicates, messages) are shared.
//
// Every method that can fail returns the cause of the failure ("the table MyOrders1 has no field
// Quantity"), or the empty text.
class OrdersBackEnd {
public:
    // What tells a row from the records already stored. An empty key is none (NULL).
    struct Keys {
        QString order;   // the order key (OrderID)
        QString message; // the key of its message (MessageKey)
    };

    // What became of a staged row.
    enum class Staged {
        Added,         // stored
        AlreadyStored, // one of its keys is stored (maybe by another program meanwhile): not
                       // stored
        Pending,       // told by store()
        Failed,        // `cause` says why; the export ends
    };
    // Called by store() for each pending row, in the order staged.
    using Outcome = std::function<void(int row, bool added)>;

    // How a transaction ended after a failure.
    enum class Ending {
        Committed,  // the rows stored before the failure stay
        RolledBack, // the database cannot keep them (the server ended the transaction, or the
                    // connection was lost): nothing of this export is stored
    };

    virtual ~OrdersBackEnd() = default;

    virtual QString begin() = 0;
    // Checks that MyOrders1 has `fieldNames` (names of OrdersFieldMap), OrderID and a unique
    // index on OrderID alone, and with `messageKeys` also MessageKey and a unique index on it
    // alone; makes ready to store rows of those fields. Without `messageKeys`, MessageKey is
    // neither needed nor written (message keys of rows are ignored).
    virtual QString prepare(const QStringList &fieldNames, bool messageKeys) = 0;
    // Whether a record has one of these keys (at least one is not empty); nothing (with
    // `cause`) on a database error.
    virtual std::optional<bool> contains(const Keys &keys, QString *cause) = 0;
    // Hands over grid row `row` with `values` for the prepared fields and its `keys` (an empty
    // key is stored as NULL). The row is stored at once or by store(). A row with an order key
    // is judged by it alone: when only its message key is stored already (by a record of
    // another order key), it is stored with MessageKey NULL. A row without an order key is not
    // stored when its message key is.
    virtual Staged stage(int row, const QVariantList &values, const Keys &keys, QString *cause) = 0;
    // Stores the pending rows and tells what became of each, by the rule of stage(). A key that
    // counts is not stored again when a record has it already (stored by another program, even
    // one whose transaction ends only now).
    virtual QString store(const Outcome &outcome) = 0;
    virtual QString commit() = 0;
    // Ends the transaction after a failure: commits when the database still can.
    virtual Ending endAfterFailure() = 0;
};
