/*
 * Adapts OrdersDatabaseWriter to the ExportWriter interface, with a new database writer for each
 * job. The translation of its result in resultOf() is shared with PostgresExportWriter.
 */
#include "OrdersExportWriter.h"

#include "export/orders/OrdersDatabaseWriter.h"
#include "export/orders/OrdersTemplate.h"
#include "ExportJob.h"

ExportWriter::Result OrdersExportWriter::write(const ExportJob &job)
{
    OrdersDatabaseWriter writer(job.prompter, m_codes, OrdersTemplate::find());
    writer.setTranslator(&job.translator);
    writer.setOptions(m_options);
    return resultOf(
        writer.write(job.outputPath, job.grid, {job.backupPath, job.rowDone, job.waiting}));
}

ExportWriter::Result OrdersExportWriter::resultOf(const OrdersWriterResult &written)
{
    switch (written.status) {
    case OrdersWriterResult::Status::Declined:
        return Result::notWritten();
    case OrdersWriterResult::Status::Failed:
        // The counts go along only when recordsKept is set; otherwise a failure that stored
        // nothing would still report added records to the run.
        return Result::failed(written.error, written.recordsKept
                                                 ? std::optional<RecordCounts>(written.records)
                                                 : std::nullopt);
    case OrdersWriterResult::Status::Written:
        break;
    }
    return Result::written(written.records);
}
