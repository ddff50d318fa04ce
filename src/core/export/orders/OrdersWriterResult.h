#pragma once

#include "RecordCounts.h"

#include <QString>

// What an export into an orders database (a file or a server) came to.
struct OrdersWriterResult {
    enum class Status {
        Written,  // every row was appended or skipped
        Declined, // the user did not want the database (or its table) made: nothing was written
        Failed,   // `error` says why
    };
    Status status = Status::Written;
    RecordCounts records;
    QString error; // names the database and the cause

    // "Cannot <what> the orders database "<database>": <cause>".
    static OrdersWriterResult failed(const QString &what, const QString &database,
                                     const QString &cause, const RecordCounts &records = {})
    {
        return {
            Status::Failed, records,
            QStringLiteral("Cannot %1 the orders database \"%2\": %3").arg(what, database, cause)};
    }
};
