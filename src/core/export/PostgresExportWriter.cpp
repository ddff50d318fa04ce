/*
 * Turns the job's output path into a PostgresTarget, runs a PostgresOrdersWriter on it and
 * converts the result through OrdersExportWriter::resultOf().
 */
#include "PostgresExportWriter.h"

#include "ExportJob.h"
#include "OrdersExportWriter.h"

ExportWriter::Result PostgresExportWriter::write(const ExportJob &job)
{
    QString cause;
    const std::optional<PostgresTarget> target = PostgresTarget::fromUri(job.outputPath, &cause);
    // A URI that gives no target ends the export here, before a writer exists.
    if (!target) {
        return Result::failed(QStringLiteral("Cannot connect to the orders database \"%1\": %2")
                                  .arg(job.outputPath, cause));
    }
    PostgresOrdersWriter writer(job.prompter, m_codes, m_options);
    writer.setTranslator(&job.translator);
    return OrdersExportWriter::resultOf(
        writer.write(*target, job.grid, {job.rowDone, job.waiting}));
}
