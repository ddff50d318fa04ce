#pragma once

#include <QString>

// The mask lists with which dropped items and start-up arguments are matched.
namespace InputMasks {

// Dropped files: because of its last mask, every path with a dot in it.
inline QString dropMaskList()
{
    return QStringLiteral("*.eml;*.msg;*.txt;*.*");
}

// Start-up arguments and the files found under folders named by them: the e-mail choice of the
// "Add Files ..." filter.
inline QString argumentMaskList()
{
    return QStringLiteral("*.eml;*.msg;*.txt");
}

// Files named like a mailbox: taken by every add and read as an mbox, whatever they hold. "mbox"
// is the file inside the folder of an Apple Mail export ("Orders.mbox/mbox").
inline QString mailboxMaskList()
{
    return QStringLiteral("*.mbox;*.mbx;mbox");
}

} // namespace InputMasks
