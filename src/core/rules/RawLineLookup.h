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
// (a change is written back). At the first line that holds `left`, returns that line without
// its first left.size() characters (the left text is taken to start the line). Returns an empty
// text when no line holds `left`, or when `left` is empty.
QString find(QStringList &rawLines, QStringView left, Reseller reseller,
             const ResellerHooks &hooks);

} // namespace RawLineLookup
