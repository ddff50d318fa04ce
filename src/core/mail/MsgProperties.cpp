/*
 * Looks up properties of an Outlook message in an OLE compound file. Strings and binary values
 * each have a stream named after their tag, while integers and times are entries in one fixed-size
 * property stream, read once at construction. The code page found there then decodes the 8-bit
 * strings.
 */
#include "MsgProperties.h"

#include "LocalTime.h"
#include "MsgPropertyTags.h"
#include "WindowsCodePage.h"

#include <cstdio>
#include <QStringDecoder>
#include <QtEndian>

namespace {

using namespace MsgPropertyTags;

// The fixed-size property stream of a top-level message: a 32-byte header, then entries of
// tag (4 bytes, id in the high half), flags (4) and value (8), little-endian.
constexpr qsizetype kFixedHeaderSize = 32;
constexpr qsizetype kFixedEntrySize = 16;
constexpr qsizetype kFixedValueOffset = 8;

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
    // Must follow the initialisation of m_fixed, which findCodePage() searches through integer().
    m_codePage = findCodePage();
}

std::optional<QByteArray> MsgProperties::substorageStream(quint16 id, quint16 type) const
{
    // Id 0x0037 with type 0x001F gives "__substg1.0_0037001F": 20 characters and the terminating
    // NUL, within the 24 bytes.
    char name[24];
    std::snprintf(name, sizeof name, "__substg1.0_%04X%04X", unsigned(id), unsigned(type));
    return m_file.stream(name);
}

std::optional<QString> MsgProperties::string(quint16 id) const
{
    // The Unicode stream wins when both exist. A stream that is present but empty gives an empty
    // string, not nullopt.
    if (const std::optional<QByteArray> utf16 = substorageStream(id, Unicode)) {
        QStringDecoder decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        return withoutTrailingNuls(decoder.decode(*utf16));
    }
    if (const std::optional<QByteArray> eightBit = substorageStream(id, String8))
        return withoutTrailingNuls(WindowsCodePage::decode(*eightBit, m_codePage));
    return std::nullopt;
}

std::optional<QByteArray> MsgProperties::binary(quint16 id) const
{
    return substorageStream(id, Binary);
}

// The view points into m_fixed, so it must not outlive this object. The first matching entry wins.
std::optional<QByteArrayView> MsgProperties::fixedValue(quint16 id, quint16 type) const
{
    const quint32 tag = (quint32(id) << 16) | type;
    // An incomplete last entry is ignored: in a 56-byte stream only the entry at 32 is read, as
    // one at 48 would end at 64.
    for (qsizetype at = kFixedHeaderSize; at + kFixedEntrySize <= m_fixed.size();
         at += kFixedEntrySize) {
        if (qFromLittleEndian<quint32>(m_fixed.constData() + at) == tag)
            return QByteArrayView(m_fixed).sliced(at + kFixedValueOffset, 8);
    }
    return std::nullopt;
}

std::optional<quint32> MsgProperties::integer(quint16 id) const
{
    const std::optional<QByteArrayView> value = fixedValue(id, Integer32);
    if (!value)
        return std::nullopt;
    return qFromLittleEndian<quint32>(value->data());
}

std::optional<QDateTime> MsgProperties::time(quint16 id) const
{
    const std::optional<QByteArrayView> value = fixedValue(id, Time);
    if (!value)
        return std::nullopt;
    const quint64 ticks = qFromLittleEndian<quint64>(value->data());
    if (ticks == 0)
        return std::nullopt;
    // Dividing while still unsigned keeps huge tick counts from turning negative in the cast.
    // Fractions of a second are dropped, and instants before 1970 come out negative.
    const qint64 seconds = qint64(ticks / kFileTimeTicksPerSecond) - kFileTimeToUnixSeconds;
    QDateTime local = LocalTime::fromSecondsSinceEpoch(seconds);
    if (!local.isValid())
        return std::nullopt;
    return local;
}

std::optional<quint32> MsgProperties::findCodePage() const
{
    if (const std::optional<quint32> codePage = integer(MessageCodePage))
        return codePage;
    if (const std::optional<quint32> locale = integer(MessageLocaleId))
        return WindowsCodePage::ansiCodePageOfLocale(*locale);
    return std::nullopt;
}
