#pragma once

#include "export/orders/OrdersExportOptions.h"
#include "export/orders/OrdersWriterResult.h"
#include "export/orders/ProductCodeTable.h"
#include "ExportWriter.h"

// The orders database as a format of the export run ("mdb"): hands the job to
// OrdersDatabaseWriter, which asks before it creates a missing database, takes the backup of an
// existing one to the job's backup path, appends the rows and reports progress through the job.
// The template database is looked up afresh for each export (OrdersTemplate::find()).
class OrdersExportWriter : public ExportWriter {
public:
    explicit OrdersExportWriter(ProductCodeTable codes, OrdersExportOptions options = {})
        : m_codes(std::move(codes)), m_options(std::move(options))
    {
    }

    // Written: every row appended or skipped. NotWritten: the user declined to create the
    // database or to upgrade it; nothing was written. Failed: the error names the database and the
    // cause. The counts are set when the database keeps rows of the export: on Written, and on
    // Failed when the rows before the error were committed.
    Result write(const ExportJob &job) override;

    // An orders writer's result as the export run takes it (Declined: NotWritten).
    static Result resultOf(const OrdersWriterResult &written);

private:
    ProductCodeTable m_codes;
    OrdersExportOptions m_options;
};
