#pragma once

#include <QString>

struct ExportJob;

// One output format of the export run, chosen by its extension. A writer takes the backup of an
// existing output file itself (ExportJob::takeBackup) as its first step, when its format wants
// one.
class ExportWriter {
public:
    struct Result {
        enum class Status {
            Written,    // the output is complete
            NotWritten, // nothing written, by the user's choice or because the format cannot
                        // be written here; the writer has said why where that is needed
            Failed,     // `error` names the file and the cause
        };
        Status status = Status::Written;
        QString error;
    };

    virtual ~ExportWriter() = default;
    virtual Result write(const ExportJob &job) = 0;
};
