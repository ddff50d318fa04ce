#include "BenchFileExport.h"

#include "BenchGrid.h"
#include "BenchStats.h"
#include "common/Prompter.h"
#include "export/ExportJob.h"
#include "export/ExportWriter.h"
#include "export/ExportWriterRegistry.h"
#include "export/ProductCodeTable.h"
#include "lang/TLangChanger.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace BenchFileExport {

namespace {
// The file writers never prompt.
class SilentPrompter : public Prompter {
public:
    void showMessage(const QString &) override {}
    void showError(const QString &) override {}
    bool askYesNo(const QString &, const QString &, Tone) override { return false; }
    bool showRepeatedMessage(const QString &) override { return false; }
    QStringList chooseOpenFiles(const OpenFilesRequest &) override { return {}; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<FolderPick> pickFolder(FolderPicker, const FolderPick &) override { return {}; }
};
} // namespace

Measured run(const QString &format, const ResultGrid &grid, int repeats)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.") + format);
    const ExportWriterRegistry writers = ExportWriterRegistry::standard(ProductCodeTable());
    SilentPrompter prompter;
    TLangChanger translator;
    const ExportJob job{grid, path, prompter, translator, {}, {}, {}};
    Measured m;
    for (int i = 0; i < repeats; ++i) {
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
