/*
 * Reads a list file whole, decodes it and splits it into lines, which are then trimmed as paths or
 * paired into rows, depending on the list type.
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
    // readAll() returns whatever it got, so a read that broke off shows only in the file's error
    // state.
    if (file.error() != QFileDevice::NoError)
        return {{}, ReadFailure{path, file.errorString()}};
    return {TextCodec::splitLines(TextCodec::decodeWithByteOrderMark(bytes)), std::nullopt};
}

Lines readBatchFileList(const QString &path)
{
    Lines result = readLines(path);
    for (QString &line : result.lines)
        line = PathText::trimBlanksAndControls(line);
    return result;
}

std::vector<QStringList> pairRows(const QStringList &lines)
{
    std::vector<QStringList> rows;
    // Rounds up for an odd last line: 5 lines make 3 rows.
    rows.reserve((lines.size() + 1) / 2);
    for (qsizetype i = 0; i < lines.size(); i += 2)
        rows.push_back({lines[i], i + 1 < lines.size() ? lines[i + 1] : QString()});
    return rows;
}

} // namespace BatchLists
