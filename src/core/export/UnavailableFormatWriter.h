#pragma once

#include "ExportWriter.h"

// Stands for a format that this build cannot write yet: it says so and writes nothing (no
// backup, no file, no completion question).
class UnavailableFormatWriter : public ExportWriter {
public:
    // `formatName` is shown after the translated lead text, e.g. "(MDB) orders database".
    explicit UnavailableFormatWriter(QString formatName);

    Result write(const ExportJob &job) override;

private:
    QString m_formatName;
};
