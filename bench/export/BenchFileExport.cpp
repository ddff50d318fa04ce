/*
 * Writes one grid repeatedly to the same temporary path through the writer registered for the
 * format, collecting time, memory and file size after each write. The format must be one the
 * standard registry holds. A write that does not end as Written aborts the whole benchmark.
 */
#include "BenchFileExport.h"

#include "BenchGrid.h"
#include "BenchStats.h"
#include "export/ExportJob.h"
#include "export/ExportWriter.h"
#include "export/ExportWriterRegistry.h"
#include "export/orders/ProductCodeTable.h"
#include "lang/LanguageChanger.h"
#include "SilentPrompter.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace BenchFileExport {

Measured run(const QString &format, const ResultGrid &grid, int repeats)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.") + format);
    const ExportWriterRegistry writers = ExportWriterRegistry::standard(ProductCodeTable());
    SilentPrompter prompter;
    LanguageChanger translator;
    const ExportJob job{grid, path, prompter, translator, {}, {}, {}};
    Measured m;
    for (int i = 0; i < repeats; ++i) {
        // Reset first, then read the baseline, so the peak belongs to this write: 51200 KiB before
        // and a 61440 KiB peak give 10 MiB.
        BenchGrid::resetPeak();
        const qint64 before = BenchGrid::residentKiB();
        const BenchStats::Stopwatch stopwatch;
        const ExportWriter::Result result = writers.find(format)->write(job);
        m.seconds << stopwatch.wallSeconds();
        m.cpuSeconds << stopwatch.cpuSeconds();
        m.extraMiB << (BenchGrid::peakKiB() - before) / 1024.0;
        if (result.status != ExportWriter::Result::Status::Written)
            qFatal("write failed: %s", qPrintable(result.error));
        m.bytes = QFileInfo(path).size();
    }
    return m;
}

} // namespace BenchFileExport
