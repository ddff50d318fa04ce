#pragma once

#include <QtGlobal>

// The Outlook message file properties the loader reads: their ids, the types they are stored
// with, and the time base of time properties. A property's stream is named after its id and
// type ("__substg1.0_0037001F": the subject as UTF-16LE).
namespace MsgPropertyTags {

enum Id : quint16 {
    Subject = 0x0037,
    ClientSubmitTime = 0x0039,
    SentRepresentingAddressType = 0x0064,
    SentRepresentingAddress = 0x0065,
    TransportHeaders = 0x007D,
    MessageDeliveryTime = 0x0E06,
    SenderAddressType = 0x0C1E,
    SenderAddress = 0x0C1F,
    Body = 0x1000,
    HtmlBody = 0x1013,
    InternetMessageId = 0x1035,
    InternetCodePage = 0x3FDE,
    MessageLocaleId = 0x3FF1,
    MessageCodePage = 0x3FFD,
    SenderSmtpAddress = 0x5D01,
    SentRepresentingSmtpAddress = 0x5D02,
};

enum Type : quint16 {
    Integer32 = 0x0003,
    String8 = 0x001E, // 8-bit text in the message's code page
    Unicode = 0x001F, // UTF-16LE
    Time = 0x0040,    // FILETIME: 100-nanosecond ticks since 1601-01-01 UTC
    Binary = 0x0102,
};

// Seconds from 1601-01-01 (FILETIME's origin) to 1970-01-01, and FILETIME ticks per second.
constexpr qint64 kFileTimeToUnixSeconds = 11644473600;
constexpr quint64 kFileTimeTicksPerSecond = 10000000;

} // namespace MsgPropertyTags
