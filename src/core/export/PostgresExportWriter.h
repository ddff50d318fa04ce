#pragma once

#include "export/orders/PostgresOrdersWriter.h"
#include "export/orders/ProductCodeTable.h"
#include "ExportWriter.h"

// The PostgreSQL orders database as a format of the export run ("pgsql"): the job's output path
// is the database's connection URI (PostgresTarget::fromUri), which holds no password. Hands the
// job to PostgresOrdersWriter; no backup is taken.
class PostgresExportWriter : public ExportWriter {
public:
    static QString format() { return QStringLiteral("pgsql"); }

    PostgresExportWriter(ProductCodeTable codes, PostgresOrdersWriter::Options options = {})
        : m_codes(std::move(codes)), m_options(std::move(options))
    {
    }

    // Written: every row appended or skipped. NotWritten: the user did not want the table made.
    // Failed: the error names the database and the cause.
    Result write(const ExportJob &job) override;

private:
    ProductCodeTable m_codes;
    PostgresOrdersWriter::Options m_options;
};
