#include "OrdersExportWriter.h"

#include "ExportJob.h"
#include "OrdersDatabaseWriter.h"
#include "OrdersTemplate.h"

ExportWriter::Result OrdersExportWriter::write(const ExportJob &job)
{
    OrdersDatabaseWriter writer(job.prompter, m_codes, OrdersTemplate::find());
    return writer.write(job.outputPath, job.grid, {job.backupPath, job.rowDone, job.waiting})
        .forExport();
}
