/*
 * Reads a list file whole into memory and cuts it into lines. A failed open or read comes back as
 * a ReadFailure beside an empty list, and trimming and pairing then work on the lines alone.
 */
#include "BatchLists.h"

#include "common/TextCodec.h"
#include "PathText.h"

#include <QFile>

namespace BatchLists {

Lines readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, ReadFailure{path, file.errorString()}};
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got before an error, so without this check a partly read list
    // would pass as complete.
    if (file.error() != QFileDevice::NoError)
        return {{}, ReadFailure{path, file.errorString()}};
    return {decodeLines(bytes), std::nullopt};
}

QStringList decodeLines(QByteArrayView bytes)
{
    return TextCodec::splitLines(TextCodec::decodeWithByteOrderMark(bytes));
}

Lines readBatchFileList(const QString &path)
{
    Lines result = readLines(path);
    result.lines = batchPaths(std::move(result.lines));
    return result;
}

QStringList batchPaths(QStringList lines)
{
    for (QString &line : lines)
        line = PathText::trimBlanksAndControls(line);
    return lines;
}

std::vector<QStringList> pairRows(const QStringList &lines)
{
    std::vector<QStringList> rows;
    // Rounds up for an odd last line: 5 lines give (5 + 1) / 2 = 3 rows.
    rows.reserve((lines.size() + 1) / 2);
    for (qsizetype i = 0; i < lines.size(); i += 2)
        rows.push_back({lines[i], i + 1 < lines.size() ? lines[i + 1] : QString()});
    return rows;
}

} // namespace BatchLists
