#pragma once

#include <optional>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

// The two list files that can be dropped on the window, read (never written) by the program.
// Both are decoded by their byte-order mark (UTF-8, UTF-16 LE/BE) or, without one, as 8-bit
// text; lines may end with CR LF, a lone CR or a lone LF.
namespace BatchLists {

struct ReadFailure {
    QString path;
    QString cause; // the system's reason
};

struct Lines {
    QStringList lines;
    std::optional<ReadFailure> failure; // set when the file could not be read; `lines` is empty
};

// All lines of a list file.
Lines readLines(const QString &path);
// The lines of a list file's content.
QStringList decodeLines(QByteArrayView bytes);

// A batch file list (.bfl): one full path a line, each trimmed of blanks and control characters.
// No line is dropped: an empty line gives an empty path.
Lines readBatchFileList(const QString &path);
// The paths of a batch file list's lines.
QStringList batchPaths(QStringList lines);

// A two-column list (.actl): lines 1 and 2 make the first row, 3 and 4 the second, and so on,
// untrimmed. An odd last line makes a row whose second cell is empty.
std::vector<QStringList> pairRows(const QStringList &lines);

} // namespace BatchLists
