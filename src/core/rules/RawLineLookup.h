#pragma once

#include "Reseller.h"

#include <QString>
#include <QStringList>
#include <QStringView>

class ResellerHooks;

// The replacement for a value that holds "?", the sign that the message reader lost characters
// while decoding: the same text taken from the file read as UTF-8.
namespace RawLineLookup {

// Scans `rawLines` from the first; each line is first handed to the reseller's raw-line hook
// (a change is written back). Returns the index of the first line that holds `left`, -1 when
// none does or `left` is empty.
qsizetype findLine(QStringList &rawLines, QStringView left, Reseller reseller,
                   const ResellerHooks &hooks);

// The replacement out of the line findLine() found: that line without its first left.size()
// characters (the left text is taken to start the line); an empty text when `index` is -1.
QString replacement(const QStringList &rawLines, qsizetype index, QStringView left);

} // namespace RawLineLookup
