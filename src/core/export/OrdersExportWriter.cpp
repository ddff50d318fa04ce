#include "OrdersExportWriter.h"

#include "export/orders/OrdersDatabaseWriter.h"
#include "export/orders/OrdersTemplate.h"
#include "ExportJob.h"

ExportWriter::Result OrdersExportWriter::write(const ExportJob &job)
{
    OrdersDatabaseWriter writer(job.prompter, m_codes, OrdersTemplate::find());
    const OrdersDatabaseWriter::Result written =
        writer.write(job.outputPath, job.grid, {job.backupPath, job.rowDone, job.waiting});
    switch (written.status) {
    case OrdersDatabaseWriter::Result::Status::Declined:
        return Result::notWritten();
    case OrdersDatabaseWriter::Result::Status::Failed:
        return Result::failed(written.error, written.records);
    case OrdersDatabaseWriter::Result::Status::Written:
        break;
    }
    return Result::written(written.records);
}
