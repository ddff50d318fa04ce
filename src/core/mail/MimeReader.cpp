#include "MimeReader.h"

#include "common/TextCodec.h"
#include "GLibHandles.h"
#include "GMimeLibrary.h"
#include "LibraryDiagnostics.h"
#include "MimeBody.h"
#include "MimeHeaders.h"

namespace MimeReader {

namespace {

constexpr QByteArrayView kUtf8ByteOrderMark("\xEF\xBB\xBF");

// A GMime stream over bytes where they are, without the copy that
// g_mime_stream_mem_new_with_buffer() makes (for a large message, as much memory again). The
// stream's byte array is a view of the bytes: a memory stream only reads an array's data and
// length, and one that does not own its array neither changes nor frees it. The bytes must
// outlive this object, and everything parsed from the stream must be gone before it.
class BorrowedStream {
public:
    explicit BorrowedStream(QByteArrayView bytes)
    {
        GMimeLibrary::ensureInitialised(); // registers the stream types, once for every thread
        m_view.data = reinterpret_cast<guint8 *>(const_cast<char *>(bytes.data()));
        m_view.len = static_cast<guint>(bytes.size());
        m_stream.reset(g_mime_stream_mem_new_with_byte_array(&m_view));
        g_mime_stream_mem_set_owner(GMIME_STREAM_MEM(m_stream.get()), FALSE);
    }
    BorrowedStream(const BorrowedStream &) = delete;
    BorrowedStream &operator=(const BorrowedStream &) = delete;

    GMimeStream *get() const { return m_stream.get(); }

private:
    GByteArray m_view{};
    GObjectPtr<GMimeStream> m_stream;
};

GObjectPtr<GMimeMessage> parse(const BorrowedStream &stream)
{
    GMimeParserOptions *options = GMimeLibrary::parserOptions();
    GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    return GObjectPtr<GMimeMessage>(g_mime_parser_construct_message(parser.get(), options));
}

// What GMime does not take as a message because no header line starts it.
QStringList headerlessLines(QByteArrayView bytes)
{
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
    loaded.messageKey = MimeHeaders::messageKey(message);
    MimeBody::Text body = MimeBody::firstText(message);
    loaded.stillEncoded = body.stillEncoded;
    if (body.text)
        loaded.lines = TextCodec::splitLines(std::move(*body.text));
    loaded.htmlLines = body.html;
}

} // namespace

LoadedMessage read(QByteArrayView bytes)
{
    if (bytes.startsWith(kUtf8ByteOrderMark))
        bytes = bytes.sliced(kUtf8ByteOrderMark.size());
    LoadedMessage loaded;
    loaded.format = LoadedMessage::Format::Mime;
    // A memory stream holds at most 4 GB.
    if (bytes.isEmpty() || bytes.size() > qsizetype(G_MAXUINT))
        return loaded;
    // GMime's complaints about malformed content are no concern of the user's: the message
    // loads with what could be read.
    const LibraryDiagnostics diagnostics;
    const BorrowedStream stream(bytes); // outlives the message parsed from it
    if (const GObjectPtr<GMimeMessage> message = parse(stream))
        readParsed(message.get(), loaded);
    else
        loaded.lines = headerlessLines(bytes);
    return loaded;
}

} // namespace MimeReader
