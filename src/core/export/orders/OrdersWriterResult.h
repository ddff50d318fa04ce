#pragma once

#include "RecordCounts.h"

#include <optional>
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
    // Whether `records` is what the database keeps of this export: false after a failure that
    // left nothing of it there (before the rows, or a transaction rolled back).
    bool recordsKept = true;

    // "Cannot <what> the orders database "<database>": <cause>", with what the database keeps of
    // the export when it keeps anything.
    static OrdersWriterResult failed(const QString &what, const QString &database,
                                     const QString &cause,
                                     const std::optional<RecordCounts> &records = std::nullopt)
    {
        return {
            Status::Failed, records.value_or(RecordCounts{}),
            QStringLiteral("Cannot %1 the orders database \"%2\": %3").arg(what, database, cause),
            records.has_value()};
    }
};
