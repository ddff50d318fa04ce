#pragma once

#include "mail/CodePageText.h"
#include "mail/LoadedMessage.h"
#include "rules/Reseller.h"

#include <optional>
#include <QString>

// Some AllSoft and SoftKey notifications arrive with a body the message reader cannot decode
// (8-bit Russian text without a transfer encoding, or a charset it misreads). For them the whole
// file, header lines included, is read again as text in a fixed code page and replaces the
// message lines. The re-read text is not decoded as to transfer encoding: "=20" and soft line
// breaks may remain for the rule scan to repair.
class CodePageReread {
public:
    // The re-reads that apply, tested in this order, each with exact, case-sensitive tests:
    //  1. AllSoft, no transfer encoding: windows-1251;
    //  2. SoftKey, charset contains "indows-1251", encoding not "quoted-printable": windows-1251;
    //  3. SoftKey, charset contains "utf-8": UTF-8 (strict: invalid UTF-8 gives no lines);
    //  4. SoftKey, charset contains "koi8-r", encoding not "base64": KOI8-R.
    // When several apply, each replaces the lines in turn, so the last one is what stays.
    static QList<CodePage> applicable(Reseller reseller, const LoadedMessage &message);

    // Replaces `message.lines` by the last applicable re-read of `message.bytes`. An Outlook
    // file is never re-read: its bytes are a compound file, not text. Returns the name of a
    // code page this system cannot decode, in which case the lines are left as they were.
    static std::optional<QString> apply(Reseller reseller, LoadedMessage &message);
};
