#include "MimeParsing.h"

#include "GMimeLibrary.h"

MimeParsing::MimeParsing()
{
    GMimeLibrary::ensureInitialised(); // registers the stream types, once for every thread
    m_stream.reset(g_mime_stream_mem_new_with_byte_array(&m_view));
    g_mime_stream_mem_set_owner(GMIME_STREAM_MEM(m_stream.get()), FALSE);
    m_parser.reset(g_mime_parser_new());
}

GObjectPtr<GMimeMessage> MimeParsing::parse(QByteArrayView bytes)
{
    m_view.data = reinterpret_cast<guint8 *>(const_cast<char *>(bytes.data()));
    m_view.len = static_cast<guint>(bytes.size());
    // Rewinds the stream over the new bytes (the array is the same, its content is not).
    g_mime_stream_mem_set_byte_array(GMIME_STREAM_MEM(m_stream.get()), &m_view);
    g_mime_parser_init_with_stream(m_parser.get(), m_stream.get());
    GObjectPtr<GMimeMessage> message(
        g_mime_parser_construct_message(m_parser.get(), GMimeLibrary::parserOptions()));
    return message;
}
