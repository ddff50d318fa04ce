/*
 * Finds the body text of a parsed message by walking down its tree of parts to the first leaf.
 * firstText() then has three outcomes: the decoded text, stillEncoded set for encrypted content,
 * or neither when the leaf is missing or is no body text. No later part is tried in its place. The
 * part pointers are borrowed from the message, which must outlive the call.
 */
#include "MimeBody.h"

#include "CharsetText.h"
#include "GLibHandles.h"

#include <QByteArrayView>

namespace MimeBody {

namespace {

struct Leaf {
    GMimeObject *part = nullptr;
    bool insideEncrypted = false;
};

Leaf firstLeaf(GMimeObject *node)
{
    Leaf leaf;
    // Takes child 0 at each level: a mixed multipart that starts with an alternative of plain text
    // and HTML ends at the plain text. A multipart without children gives null, which ends the
    // walk.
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

bool isTextPart(GMimeObject *part)
{
    if (!GMIME_IS_PART(part) ||
        !g_mime_content_type_is_type(g_mime_object_get_content_type(part), "text", "*"))
        return false;
    const char *disposition = g_mime_object_get_disposition(part);
    const bool attachment = disposition && g_ascii_strcasecmp(disposition, "attachment") == 0;
    // A text part with a file name is taken for an attached file even when its disposition is
    // inline or absent.
    return !attachment && !g_mime_part_get_filename(GMIME_PART(part));
}

// The part's content with its transfer encoding undone, before any charset decoding.
QString decodedText(GMimeObject *part)
{
    GMimeDataWrapper *content = g_mime_part_get_content(GMIME_PART(part)); // owned by the part
    // The caller still stores this empty string, so body.text is set, unlike for a part that is no
    // text.
    if (!content)
        return {};
    GObjectPtr<GMimeStream> sink(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(content, sink.get());
    // The array belongs to the stream and lives as long as `sink`.
    const GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(sink.get()));
    const char *charset = g_mime_object_get_content_type_parameter(part, "charset");
    return CharsetText::decode(
        QByteArrayView(reinterpret_cast<const char *>(bytes->data), bytes->len),
        charset ? QString::fromUtf8(charset) : QString());
}

} // namespace

Text firstText(GMimeMessage *message)
{
    const Leaf leaf = firstLeaf(g_mime_message_get_mime_part(message));
    Text body;
    if (!leaf.part)
        return body;
    // Tested before the text check, so that nothing inside an encrypted multipart is decoded as
    // readable text, whatever type it declares.
    if (leaf.insideEncrypted || isEncryptedContent(leaf.part)) {
        body.stillEncoded = true;
        return body;
    }
    if (isTextPart(leaf.part))
        body.text = decodedText(leaf.part);
    return body;
}

} // namespace MimeBody
