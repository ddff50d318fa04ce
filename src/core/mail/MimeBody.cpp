#include "MimeBody.h"

#include "CharsetText.h"
#include "GLibHandles.h"
#include "GMimeLibrary.h"

#include <algorithm>
#include <optional>
#include <QByteArray>

namespace MimeBody {

namespace {

struct Leaf {
    GMimeObject *part = nullptr;
    bool insideEncrypted = false;
};

Leaf firstLeaf(GMimeObject *node)
{
    Leaf leaf;
    while (node && GMIME_IS_MULTIPART(node)) {
        if (GMIME_IS_MULTIPART_ENCRYPTED(node))
            leaf.insideEncrypted = true;
        GMimeMultipart *multipart = GMIME_MULTIPART(node);
        node = g_mime_multipart_get_count(multipart) > 0 ? g_mime_multipart_get_part(multipart, 0)
                                                         : nullptr;
    }
    leaf.part = node;
    return leaf;
}

bool isEncryptedContent(GMimeObject *part)
{
    GMimeContentType *type = g_mime_object_get_content_type(part);
    return GMIME_IS_APPLICATION_PKCS7_MIME(part) ||
           g_mime_content_type_is_type(type, "application", "pgp-encrypted");
}

// The parameters of a part declared just "text" (no subtype), as "; charset=..."; nothing for
// any other part. GMime reads such a type as application/octet-stream without parameters,
// though it makes a text part of it; the header as written tells.
std::optional<QByteArray> bareTextParameters(GMimeObject *part)
{
    const char *value = g_mime_object_get_header(part, "Content-Type"); // owned by the part
    if (!value)
        return std::nullopt;
    const QByteArray header = QByteArray(value).trimmed();
    const qsizetype semicolon = header.indexOf(';');
    const QByteArray type = header.first(semicolon < 0 ? header.size() : semicolon).trimmed();
    if (type.compare("text", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return semicolon < 0 ? QByteArray() : header.sliced(semicolon);
}

bool isTextType(GMimeObject *part)
{
    return g_mime_content_type_is_type(g_mime_object_get_content_type(part), "text", "*") ||
           bareTextParameters(part);
}

} // namespace

QString charsetOf(GMimeObject *part)
{
    if (const char *charset = g_mime_object_get_content_type_parameter(part, "charset"))
        return QString::fromUtf8(charset);
    const std::optional<QByteArray> parameters = bareTextParameters(part);
    if (!parameters || parameters->isEmpty())
        return {};
    // Read as plain text, which is what such a part is taken for.
    GObjectPtr<GMimeContentType> type(g_mime_content_type_parse(
        GMimeLibrary::parserOptions(), QByteArray("text/plain" + *parameters).constData()));
    const char *charset = type ? g_mime_content_type_get_parameter(type.get(), "charset") : nullptr;
    return charset ? QString::fromUtf8(charset) : QString();
}

namespace {

// A text part that the message does not offer as a file: not marked as an attachment and,
// within a multipart, not named as a file. A single-part message with a file name is still
// the message's text.
bool isTextPart(GMimeObject *part, bool onlyPart)
{
    if (!GMIME_IS_PART(part) || !isTextType(part))
        return false;
    const char *disposition = g_mime_object_get_disposition(part);
    if (disposition && g_ascii_strcasecmp(disposition, "attachment") == 0)
        return false;
    return onlyPart || !g_mime_part_get_filename(GMIME_PART(part));
}

// Every byte of `stream` from its start; the stream is left at its start.
QByteArray readAll(GMimeStream *stream)
{
    QByteArray bytes;
    g_mime_stream_reset(stream);
    const gint64 length = g_mime_stream_length(stream);
    bytes.reserve(length > 0 ? static_cast<qsizetype>(length) : 0);
    char chunk[4096];
    for (ssize_t read = 0; (read = g_mime_stream_read(stream, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, static_cast<qsizetype>(read));
    g_mime_stream_reset(stream);
    return bytes;
}

// What g_mime_data_wrapper_write_to_stream() writes: the content with its transfer encoding
// undone through a filter stream. Used for uuencoded content, whose filter also skips the
// "begin" line.
QByteArray writtenOut(GMimeDataWrapper *content)
{
    GObjectPtr<GMimeStream> sink(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(content, sink.get());
    // The array belongs to the stream and lives as long as `sink`.
    const GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(sink.get()));
    return QByteArray(reinterpret_cast<const char *>(bytes->data),
                      static_cast<qsizetype>(bytes->len));
}

// The bytes of a memory stream where they lie, or nothing for any other stream. The parser
// makes each part's content a window on the stream it reads (a memory stream over the message's
// own bytes), so a part of a large message need not be copied to be read.
std::optional<QByteArrayView> bytesInPlace(GMimeStream *stream)
{
    if (!GMIME_IS_STREAM_MEM(stream))
        return std::nullopt;
    const GByteArray *array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream));
    if (!array)
        return std::nullopt;
    const gint64 length = array->len;
    const gint64 end = stream->bound_end < 0 ? length : std::min(stream->bound_end, length);
    const gint64 start = stream->bound_start;
    if (start < 0 || start > end)
        return std::nullopt;
    return QByteArrayView(reinterpret_cast<const char *>(array->data) + start,
                          static_cast<qsizetype>(end - start));
}

bool changesBytes(GMimeContentEncoding encoding)
{
    return encoding == GMIME_CONTENT_ENCODING_BASE64 ||
           encoding == GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE ||
           encoding == GMIME_CONTENT_ENCODING_UUENCODE;
}

// The content decoded in one step instead of through a filter stream (which costs more than the
// decoding of a short text).
QByteArray decodedInOneStep(QByteArrayView encoded, GMimeContentEncoding encoding)
{
    GMimeEncoding state;
    g_mime_encoding_init_decode(&state, encoding);
    const size_t inLength = static_cast<size_t>(encoded.size());
    QByteArray decoded(static_cast<qsizetype>(g_mime_encoding_outlen(&state, inLength)),
                       Qt::Uninitialized);
    const size_t length = g_mime_encoding_step(&state, encoded.data(), inLength, decoded.data());
    // A decoder's flush is one more step over no input, which adds nothing.
    decoded.truncate(static_cast<qsizetype>(length));
    return decoded;
}

// A part's content with its transfer encoding undone, before any charset decoding: `owned`
// holds it where decoding made new bytes, `bytes` is where it lies (in `owned`, or in the
// message's own bytes when nothing had to be undone).
struct Content {
    QByteArray owned;
    QByteArrayView bytes;
};

Content transferDecoded(GMimeDataWrapper *content)
{
    GMimeStream *stream = g_mime_data_wrapper_get_stream(content); // owned by the wrapper
    const GMimeContentEncoding encoding = g_mime_data_wrapper_get_encoding(content);
    Content result;
    if (!stream)
        return result;
    if (encoding == GMIME_CONTENT_ENCODING_UUENCODE) {
        result.owned = writtenOut(content);
    } else if (const std::optional<QByteArrayView> inPlace = bytesInPlace(stream)) {
        if (!changesBytes(encoding)) {
            result.bytes = *inPlace;
            return result;
        }
        result.owned = decodedInOneStep(*inPlace, encoding);
    } else {
        result.owned = decodedInOneStep(readAll(stream), encoding);
    }
    result.bytes = result.owned;
    return result;
}

QString decodedText(GMimeObject *part)
{
    GMimeDataWrapper *content = g_mime_part_get_content(GMIME_PART(part)); // owned by the part
    if (!content)
        return {};
    return CharsetText::decode(transferDecoded(content).bytes, charsetOf(part));
}

} // namespace

bool firstLeafEndsBefore(GMimeMessage *message, qint64 offset)
{
    const Leaf leaf = firstLeaf(g_mime_message_get_mime_part(message));
    if (!leaf.part || !GMIME_IS_PART(leaf.part))
        return false;
    GMimeDataWrapper *content = g_mime_part_get_content(GMIME_PART(leaf.part)); // owned by the part
    GMimeStream *stream = content ? g_mime_data_wrapper_get_stream(content) : nullptr;
    const std::optional<QByteArrayView> bytes = stream ? bytesInPlace(stream) : std::nullopt;
    if (!bytes)
        return false;
    // The content lies in the stream's array, which starts where the parsed bytes start.
    const GByteArray *array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream));
    const qint64 end = bytes->data() + bytes->size() - reinterpret_cast<const char *>(array->data);
    return end < offset;
}

Text firstText(GMimeMessage *message)
{
    GMimeObject *top = g_mime_message_get_mime_part(message);
    const Leaf leaf = firstLeaf(top);
    Text body;
    if (!leaf.part)
        return body;
    if (leaf.insideEncrypted || isEncryptedContent(leaf.part)) {
        body.stillEncoded = true;
        return body;
    }
    if (isTextPart(leaf.part, leaf.part == top)) {
        body.text = decodedText(leaf.part);
        body.html =
            g_mime_content_type_is_type(g_mime_object_get_content_type(leaf.part), "text", "html");
    }
    return body;
}

} // namespace MimeBody
