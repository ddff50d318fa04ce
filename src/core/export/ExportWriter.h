#pragma once

#include "export/orders/RecordCounts.h"

#include <optional>
#include <QString>

struct ExportJob;

// One output format of the export run, chosen by its extension. A writer takes the backup of an
// existing output file itself (to ExportJob::backupPath) as its first step, when its format
// wants one.
class ExportWriter {
public:
    struct Result {
        enum class Status {
            Written,    // the output is complete
            NotWritten, // nothing written, by the user's choice; the writer has said why where
                        // that is needed
            Failed,     // `error` names the file and the cause
        };
        Status status = Status::Written;
        QString error;
        // For a format that appends records: how many it added and skipped, as the store keeps
        // them once its transaction is committed, also when an error ended it (the records
        // added before the error stay). Empty for the other formats and when the store keeps
        // nothing of the export (a failed commit, a failure before the rows).
        std::optional<RecordCounts> records;

        static Result written(std::optional<RecordCounts> records = std::nullopt)
        {
            return {Status::Written, {}, records};
        }
        static Result notWritten() { return {Status::NotWritten, {}, std::nullopt}; }
        static Result failed(QString error, std::optional<RecordCounts> records = std::nullopt)
        {
            return {Status::Failed, std::move(error), records};
        }
    };

    virtual ~ExportWriter() = default;
    virtual Result write(const ExportJob &job) = 0;
};
