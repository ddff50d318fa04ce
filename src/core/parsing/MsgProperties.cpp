/*
 * Reads the properties of an Outlook message from its compound file. Strings and binary values
 * each have a stream of their own, named after id and type, while integers and times are entries
 * of one fixed-size stream that is loaded on construction. The code page is looked up then too,
 * for string() to decode 8-bit text with. A property that is absent gives nullopt.
 */
#include "MsgProperties.h"

#include "WindowsCodePage.h"

#include <cstdio>
#include <QStringDecoder>
#include <QtEndian>

namespace {

// Property types.
constexpr quint16 kTypeInteger32 = 0x0003;
constexpr quint16 kTypeString8 = 0x001E;
constexpr quint16 kTypeUnicode = 0x001F;
constexpr quint16 kTypeTime = 0x0040;
constexpr quint16 kTypeBinary = 0x0102;

// Property ids of the code page properties.
constexpr quint16 kMessageCodePage = 0x3FFD;
constexpr quint16 kMessageLocaleId = 0x3FF1;

// The fixed-size property stream of a top-level message: a 32-byte header, then entries of
// tag (4 bytes, id in the high half), flags (4) and value (8), little-endian.
constexpr qsizetype kFixedHeaderSize = 32;
constexpr qsizetype kFixedEntrySize = 16;
constexpr qsizetype kFixedValueOffset = 8;

// Seconds from 1601-01-01 (FILETIME's origin) to 1970-01-01.
constexpr qint64 kFileTimeToUnixSeconds = 11644473600;
constexpr quint64 kFileTimeTicksPerSecond = 10000000;

// Cuts NULs at the end only; one inside the text stays.
QString withoutTrailingNuls(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isNull())
        --end;
    text.truncate(end);
    return text;
}

} // namespace

MsgProperties::MsgProperties(const OleCompoundFile &file)
    : m_file(file), m_fixed(file.stream("__properties_version1.0").value_or(QByteArray()))
{
    // Needs m_fixed filled already, as the lookup goes through integer(). When the file has no
    // such stream, m_fixed is empty and no code page is found.
    m_codePage = findCodePage();
}

std::optional<QByteArray> MsgProperties::substorageStream(quint16 id, quint16 type) const
{
    // The prefix takes 12 characters, the two numbers 8 and the end 1, so 21 of the 24 are used.
    // Id 0x0037 as Unicode gives "__substg1.0_0037001F".
    char name[24];
    std::snprintf(name, sizeof name, "__substg1.0_%04X%04X", unsigned(id), unsigned(type));
    return m_file.stream(name);
}

std::optional<QString> MsgProperties::string(quint16 id) const
{
    // The UTF-16 form goes first because it can be decoded without knowing a code page.
    if (const std::optional<QByteArray> utf16 = substorageStream(id, kTypeUnicode)) {
        QStringDecoder decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        return withoutTrailingNuls(decoder.decode(*utf16));
    }
    if (const std::optional<QByteArray> eightBit = substorageStream(id, kTypeString8))
        return withoutTrailingNuls(WindowsCodePage::decode(*eightBit, m_codePage));
    return std::nullopt;
}

std::optional<QByteArray> MsgProperties::binary(quint16 id) const
{
    return substorageStream(id, kTypeBinary);
}

std::optional<QByteArrayView> MsgProperties::fixedValue(quint16 id, quint16 type) const
{
    // Id 0x3FFD with type 0x0003 gives the tag 0x3FFD0003.
    const quint32 tag = (quint32(id) << 16) | type;
    // Only whole entries are read: in a stream of 50 bytes the entry at 32 ends at 48 and is read,
    // while the next would end at 64 and stops the loop. The first entry with the tag wins. The
    // view returned points into m_fixed, so it must not outlive this object.
    for (qsizetype at = kFixedHeaderSize; at + kFixedEntrySize <= m_fixed.size();
         at += kFixedEntrySize) {
        if (qFromLittleEndian<quint32>(m_fixed.constData() + at) == tag)
            return QByteArrayView(m_fixed).sliced(at + kFixedValueOffset, 8);
    }
    return std::nullopt;
}

std::optional<quint32> MsgProperties::integer(quint16 id) const
{
    const std::optional<QByteArrayView> value = fixedValue(id, kTypeInteger32);
    if (!value)
        return std::nullopt;
    // An integer fills just the first four of the eight value bytes.
    return qFromLittleEndian<quint32>(value->data());
}

std::optional<QDateTime> MsgProperties::time(quint16 id) const
{
    const std::optional<QByteArrayView> value = fixedValue(id, kTypeTime);
    if (!value)
        return std::nullopt;
    const quint64 ticks = qFromLittleEndian<quint64>(value->data());
    if (ticks == 0)
        return std::nullopt;
    // Dividing while still unsigned brings even the largest tick count into the range of qint64,
    // so the subtraction cannot overflow. 116444736000000000 ticks give 11644473600 seconds and so
    // 0, the start of 1970. Fractions of a second are dropped.
    const qint64 seconds = qint64(ticks / kFileTimeTicksPerSecond) - kFileTimeToUnixSeconds;
    QDateTime local = QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
    if (!local.isValid())
        return std::nullopt;
    return local;
}

std::optional<quint32> MsgProperties::findCodePage() const
{
    // The code page stated by the message takes precedence; the locale only serves to derive one
    // when it is absent.
    if (const std::optional<quint32> codePage = integer(kMessageCodePage))
        return codePage;
    if (const std::optional<quint32> locale = integer(kMessageLocaleId))
        return WindowsCodePage::ansiCodePageOfLocale(*locale);
    return std::nullopt;
}
