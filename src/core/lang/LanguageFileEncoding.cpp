/*
 * Finds out how a file's bytes stand for text and converts in both directions. detect() yields the
 * form that decode() reads with, and written() derives from it the form for encoding the text
 * again.
 */
#include "LanguageFileEncoding.h"

#include "common/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr char kUtf16LEMark[] = "\xFF\xFE";
constexpr char kUtf16BEMark[] = "\xFE\xFF";
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

QByteArrayView markOf(LanguageFileEncoding::Codec codec)
{
    switch (codec) {
    case LanguageFileEncoding::Codec::Utf16LE:
        return kUtf16LEMark;
    case LanguageFileEncoding::Codec::Utf16BE:
        return kUtf16BEMark;
    case LanguageFileEncoding::Codec::Utf8:
        return kUtf8Mark;
    case LanguageFileEncoding::Codec::Windows1252:
        break;
    }
    return {};
}

QString decodeAs(QStringDecoder::Encoding encoding, QByteArrayView bytes)
{
    // Each call brings the complete bytes, so no partial character has to be carried over to a
    // next call.
    return QStringDecoder(encoding, QStringDecoder::Flag::Stateless).decode(bytes);
}
} // namespace

LanguageFileEncoding LanguageFileEncoding::detect(QByteArrayView bytes)
{
    // The marks come before the zero-byte test: UTF-16 BE text usually holds zero bytes too and
    // would otherwise be taken for UTF-16 LE.
    for (const Codec codec : {Codec::Utf16LE, Codec::Utf16BE, Codec::Utf8}) {
        if (bytes.startsWith(markOf(codec)))
            return {codec, true};
    }
    if (bytes.contains('\0'))
        return {Codec::Utf16LE, false};
    // The bytes C3 A9 are valid UTF-8 and read as one letter; a lone E9 before an ASCII letter is
    // not, so that file is read as windows-1252. Pure ASCII counts as UTF-8.
    return {TextCodec::decodeStrictUtf8(bytes) ? Codec::Utf8 : Codec::Windows1252, false};
}

LanguageFileEncoding LanguageFileEncoding::written() const
{
    return codec == Codec::Utf16LE ? LanguageFileEncoding{codec, true} : *this;
}

QString LanguageFileEncoding::decode(QByteArrayView bytes) const
{
    const QByteArrayView mark = markOf(codec);
    if (!mark.isEmpty() && bytes.startsWith(mark))
        bytes = bytes.sliced(mark.size());
    switch (codec) {
    case Codec::Utf16LE:
        return decodeAs(QStringDecoder::Utf16LE, bytes);
    case Codec::Utf16BE:
        return decodeAs(QStringDecoder::Utf16BE, bytes);
    case Codec::Utf8:
        return decodeAs(QStringDecoder::Utf8, bytes);
    case Codec::Windows1252:
        break;
    }
    return *TextCodec::decodeCodePage(bytes, "windows-1252");
}

QByteArray LanguageFileEncoding::encode(QStringView text) const
{
    // The encoders below do not write a mark unless told to by a flag, so it is put in front here.
    QByteArray bytes = byteOrderMark ? markOf(codec).toByteArray() : QByteArray();
    switch (codec) {
    case Codec::Utf16LE:
        return bytes + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
    case Codec::Utf16BE:
        return bytes + QStringEncoder(QStringEncoder::Utf16BE).encode(text);
    case Codec::Utf8:
        return bytes + QStringEncoder(QStringEncoder::Utf8).encode(text);
    case Codec::Windows1252:
        break;
    }
    return QStringEncoder("windows-1252").encode(text);
}
