/*
 * Reads each mail file whole into memory, lets GMime build the message from that buffer, drops the
 * result and counts the successes. A file that cannot be opened or parsed adds nothing to the
 * count. One entry point works in the calling thread, the other shares the list among threads that
 * meet only in an atomic counter.
 */
#include "GMimeFloor.h"

#include <atomic>
#include <gmime/gmime.h>
#include <QFile>
#include <thread>
#include <vector>

namespace {

bool parseFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    GMimeStream *stream = g_mime_stream_mem_new_with_buffer(bytes.constData(), bytes.size());
    GMimeParser *parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage *message = g_mime_parser_construct_message(parser, nullptr);
    if (message)
        g_object_unref(message);
    g_object_unref(parser);
    g_object_unref(stream);
    return message != nullptr;
}

} // namespace

qint64 bareGMimeParse(const QStringList &files)
{
    g_mime_init();
    qint64 parsed = 0;
    for (const QString &path : files)
        parsed += parseFile(path);
    return parsed;
}

qint64 bareGMimeParseOnThreads(const QStringList &files, int threads)
{
    g_mime_init();
    std::atomic<qint64> parsed{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // The index is captured by value because the loop changes it while workers run. With 3
        // threads, worker 1 takes files 1, 4, 7.
        workers.emplace_back([&, t] {
            for (qsizetype i = t; i < files.size(); i += threads)
                parsed += parseFile(files[i]);
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    return parsed;
}
