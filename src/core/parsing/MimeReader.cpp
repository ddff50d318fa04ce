/*
 * Turns the raw bytes of one message into a LoadedMessage, filled from GMime's headers and the
 * first text part. Bytes from which GMime makes no message are kept as plain lines instead. read()
 * reports no failure: what could not be found simply stays at its default.
 */
#include "MimeReader.h"

#include "common/TextCodec.h"
#include "GLibHandles.h"
#include "GMimeLibrary.h"
#include "MimeBody.h"
#include "MimeHeaders.h"

namespace MimeReader {

namespace {

constexpr QByteArrayView kUtf8ByteOrderMark("\xEF\xBB\xBF");

GObjectPtr<GMimeMessage> parse(QByteArrayView bytes)
{
    GMimeParserOptions *options = GMimeLibrary::parserOptions();
    // The stream keeps a copy of the bytes; the parsed parts refer to it.
    GObjectPtr<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(bytes.data(), static_cast<size_t>(bytes.size())));
    GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    return GObjectPtr<GMimeMessage>(g_mime_parser_construct_message(parser.get(), options));
}

// What GMime does not take as a message because no header line starts it.
QStringList headerlessLines(QByteArrayView bytes)
{
    // A NUL byte is taken as a sign of binary content, which gives no lines.
    if (bytes.contains('\0'))
        return {};
    return TextCodec::splitLines(TextCodec::decodeEightBit(bytes));
}

void readParsed(GMimeMessage *message, LoadedMessage &loaded)
{
    loaded.from = MimeHeaders::senderAddress(message);
    loaded.subject = MimeHeaders::subject(message);
    loaded.date = MimeHeaders::localDate(message);
    loaded.charset = MimeHeaders::topLevelCharset(message);
    loaded.transferEncoding = MimeHeaders::topLevelTransferEncoding(message);
    const MimeBody::Text body = MimeBody::firstText(message);
    loaded.stillEncoded = body.stillEncoded;
    // Without a text the lines stay empty, which is also the case when stillEncoded is set.
    if (body.text)
        loaded.lines = TextCodec::splitLines(*body.text);
}

} // namespace

LoadedMessage read(QByteArrayView bytes)
{
    // Left in place, the mark would become part of the first header's name, and that header would
    // not be recognised.
    if (bytes.startsWith(kUtf8ByteOrderMark))
        bytes = bytes.sliced(kUtf8ByteOrderMark.size());
    LoadedMessage loaded;
    loaded.format = LoadedMessage::Format::Mime;
    // Reached also by input that is nothing but the mark: 3 bytes less 3 leaves none.
    if (bytes.isEmpty())
        return loaded;
    if (const GObjectPtr<GMimeMessage> message = parse(bytes))
        readParsed(message.get(), loaded);
    else
        loaded.lines = headerlessLines(bytes);
    return loaded;
}

} // namespace MimeReader
