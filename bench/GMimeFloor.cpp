#include "GMimeFloor.h"

#include <gmime/gmime.h>
#include <QFile>

qint64 bareGMimeParse(const QStringList &files)
{
    g_mime_init();
    qint64 parsed = 0;
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        GMimeStream *stream = g_mime_stream_mem_new_with_buffer(bytes.constData(), bytes.size());
        GMimeParser *parser = g_mime_parser_new_with_stream(stream);
        if (GMimeMessage *message = g_mime_parser_construct_message(parser, nullptr)) {
            ++parsed;
            g_object_unref(message);
        }
        g_object_unref(parser);
        g_object_unref(stream);
    }
    return parsed;
}
