#include "CharsetText.h"

#include "common/TextCodec.h"

#include <algorithm>
#include <QStringDecoder>

namespace CharsetText {

namespace {

bool isAscii(QByteArrayView bytes)
{
    // Without the cast, a byte such as 0xE9 would be negative where char is signed and would pass
    // as ASCII.
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool readsAsEightBit(const QStringDecoder &decoder, QByteArrayView bytes)
{
    if (!decoder.isValid())
        return true;
    const char *name = decoder.name();
    // Pure ASCII bytes keep the named decoder.
    return name && qstrcmp(name, "US-ASCII") == 0 && !isAscii(bytes);
}

} // namespace

QString decode(QByteArrayView bytes, const QString &charset)
{
    const QByteArray name = charset.trimmed().toLatin1();
    if (name.isEmpty())
        return TextCodec::decodeEightBit(bytes);
    QStringDecoder decoder(name.constData());
    if (readsAsEightBit(decoder, bytes))
        return TextCodec::decodeEightBit(bytes);
    return TextCodec::decodeInPieces(decoder, bytes);
}

} // namespace CharsetText
