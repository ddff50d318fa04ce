#pragma once

#include <QList>
#include <QString>

class ResultGrid;

// Times the export's file writer of one format (the same object the export run uses) writing a
// grid into the temporary folder.
namespace BenchFileExport {

struct Measured {
    QList<double> seconds; // wall time, one per repeat
    QList<double> cpuSeconds;
    QList<double> extraMiB; // peak resident memory above the level before each repeat
    qint64 bytes = 0;       // size of the file written
};

Measured run(const QString &format, const ResultGrid &grid, int repeats);

} // namespace BenchFileExport
