#pragma once

#include <cstdio>
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What a pass of bench_parsing that runs in a process of its own (bench_parsing_floor,
// bench_parsing_run) reports to the benchmark: one line of "name=value" pairs on standard
// output, read back with PassReport::parse(). Times are seconds; "start" and "end" are read from
// CLOCK_MONOTONIC, which every process of the machine shares, so that the wall-clock time of
// passes that run at the same time in several processes is the span from the first start to the
// last end.
class PassReport {
public:
    void set(const char *name, double value) { m_values.insert(QByteArray(name), value); }
    double value(const char *name) const { return m_values.value(QByteArray(name), 0.0); }
    bool has(const char *name) const { return m_values.contains(QByteArray(name)); }

    void print() const
    {
        QByteArray line;
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
            line += it.key() + '=' + QByteArray::number(it.value(), 'f', 6) + ' ';
        std::printf("%s\n", line.trimmed().constData());
        std::fflush(stdout);
    }

    // The last line of a pass's output that holds pairs; empty when there is none.
    static PassReport parse(const QByteArray &output)
    {
        PassReport report;
        const QList<QByteArray> lines = output.trimmed().split('\n');
        for (const QByteArray &pair : lines.last().split(' ')) {
            const qsizetype equals = pair.indexOf('=');
            if (equals > 0)
                report.m_values.insert(pair.first(equals), pair.sliced(equals + 1).toDouble());
        }
        return report;
    }

private:
    QMap<QByteArray, double> m_values;
};

// The paths of a file list, one a line (as bench_parsing writes it), from `from` on, at most
// `count` of them (all when negative), the whole list `repeat` times over.
inline QStringList readFileList(const QString &path, qsizetype from, qsizetype count,
                                int repeat = 1)
{
    QFile list(path);
    if (!list.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the file list %s\n", qPrintable(path));
        std::exit(1);
    }
    QStringList all = QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
    all = all.mid(from, count < 0 ? -1 : count);
    QStringList files;
    files.reserve(all.size() * repeat);
    for (int r = 0; r < repeat; ++r)
        files += all;
    return files;
}
