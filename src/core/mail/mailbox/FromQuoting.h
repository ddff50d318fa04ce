#pragma once

#include <QByteArray>

// An mbox file keeps a message's own lines that begin with "From " apart from its separator
// lines by putting ">" before them, and before the lines that begin with ">From ", ">>From ", ...
// so that the quoting can be undone exactly.
namespace FromQuoting {

// Takes one ">" from every line of `bytes` that begins with one or more ">" and then "From ", so
// that the message reads as a stand-alone file would hold it. Lines may end with LF or CR LF.
void undo(QByteArray &bytes);

} // namespace FromQuoting
