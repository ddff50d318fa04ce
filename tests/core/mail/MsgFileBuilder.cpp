/*
 * Collects properties in two maps and turns them into a compound file in build(). Values of
 * variable length become one stream each, named after id and type, while fixed-size values share a
 * single property stream. Both maps are keyed by what identifies the property, so setting it again
 * replaces the earlier value.
 */
#include "MsgFileBuilder.h"

#include <cstdio>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>
#include <mutex>
#include <QtEndian>

namespace {

using namespace MsgPropertyTags;

// Writes each UTF-16 unit low byte first, whatever the byte order of the machine: "A" becomes 41
// 00. No terminating zero is added.
QByteArray utf16le(const QString &text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), bytes.data() + 2 * i);
    return bytes;
}

// Adds one stream to the compound file. FALSE asks for a stream and not a folder; the child is
// closed before its reference is given up.
void writeChild(GsfOutfile *file, const QByteArray &name, const QByteArray &content)
{
    GsfOutput *child = gsf_outfile_new_child(file, name.constData(), FALSE);
    gsf_output_write(child, static_cast<size_t>(content.size()),
                     reinterpret_cast<const guint8 *>(content.constData()));
    gsf_output_close(child);
    g_object_unref(child);
}

} // namespace

MsgFileBuilder &MsgFileBuilder::variable(quint16 id, quint16 type, const QByteArray &value)
{
    // The prefix has 12 characters and the two numbers 4 hex digits each, so 21 bytes with the
    // final zero fit. Id 0x0037 with type 0x001F gives "__substg1.0_0037001F".
    char name[24];
    std::snprintf(name, sizeof name, "__substg1.0_%04X%04X", unsigned(id), unsigned(type));
    m_streams[QByteArray(name)] = value;
    return *this;
}

MsgFileBuilder &MsgFileBuilder::fixed(quint16 id, quint16 type, quint64 value)
{
    // The tag has the id in its upper half: id 0x0E06 and type 0x0040 give 0x0E060040. The cast
    // comes before the shift because a quint16 would otherwise be shifted as a signed int.
    m_fixed[(quint32(id) << 16) | type] = value;
    return *this;
}

MsgFileBuilder &MsgFileBuilder::unicode(quint16 id, const QString &value)
{
    return variable(id, Unicode, utf16le(value));
}

MsgFileBuilder &MsgFileBuilder::string8(quint16 id, const QByteArray &value)
{
    return variable(id, String8, value);
}

MsgFileBuilder &MsgFileBuilder::binary(quint16 id, const QByteArray &value)
{
    return variable(id, Binary, value);
}

MsgFileBuilder &MsgFileBuilder::integer(quint16 id, quint32 value)
{
    return fixed(id, Integer32, value);
}

MsgFileBuilder &MsgFileBuilder::time(quint16 id, const QDateTime &when)
{
    // Moves the start of the count from 1970 to that of file times, then turns seconds into ticks.
    // Milliseconds are dropped, and the sum must not be negative, since the cast to unsigned would
    // wrap.
    const qint64 seconds = when.toSecsSinceEpoch() + kFileTimeToUnixSeconds;
    return fixed(id, Time, quint64(seconds) * kFileTimeTicksPerSecond);
}

MsgFileBuilder &MsgFileBuilder::stream(const QByteArray &name, const QByteArray &content)
{
    m_streams[name] = content;
    return *this;
}

QByteArray MsgFileBuilder::fixedPropertyStream() const
{
    // A zeroed header of 32 bytes comes first, then 16 bytes for each fixed property, so two
    // properties make 64 bytes. Properties of variable length get no entry here.
    QByteArray stream(32, '\0');
    for (const auto &[tag, value] : m_fixed) {
        QByteArray entry(16, '\0');
        qToLittleEndian<quint32>(tag, entry.data());
        qToLittleEndian<quint32>(0x6, entry.data() + 4); // readable, writable
        // Shorter values fill the low bytes and leave the rest zero, so one 8-byte write serves
        // all fixed types.
        qToLittleEndian<quint64>(value, entry.data() + 8);
        stream += entry;
    }
    return stream;
}

QByteArray MsgFileBuilder::build() const
{
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
    GsfOutput *sink = gsf_output_memory_new();
    GsfOutfile *file = gsf_outfile_msole_new(sink);
    // A property stream set through stream() takes the place of the generated one; writing both
    // would give two children of the same name.
    if (!m_streams.contains("__properties_version1.0"))
        writeChild(file, "__properties_version1.0", fixedPropertyStream());
    for (const auto &[name, content] : m_streams)
        writeChild(file, name, content);
    // The file must be closed before its bytes are read, because closing it completes the compound
    // file in the sink.
    gsf_output_close(GSF_OUTPUT(file)); // closes the sink too
    g_object_unref(file);
    // This constructor copies the bytes, which belong to the sink and go with it at the unref
    // below.
    const QByteArray bytes(
        reinterpret_cast<const char *>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink))),
        static_cast<qsizetype>(gsf_output_size(sink)));
    g_object_unref(sink);
    return bytes;
}
