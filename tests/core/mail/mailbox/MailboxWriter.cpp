/*
 * Turns given message bytes into mailbox files on disk. mbox() only builds bytes, which a test can
 * cut or change before it hands them to write(), while maildir() makes the folders and stores each
 * message through write().
 */
#include "MailboxWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace MailboxWriter {

namespace {

// Skips any number of ">" and looks for "From " behind them, so ">>From x" is quoted once more,
// but "> From x" and "From: x" are not.
bool needsQuoting(const QByteArray &line)
{
    qsizetype i = 0;
    while (i < line.size() && line.at(i) == '>')
        ++i;
    return line.mid(i).startsWith("From ");
}

} // namespace

QByteArray mbox(const QList<QByteArray> &messages)
{
    QByteArray result;
    for (const QByteArray &message : messages) {
        result += "From orders@shop.example Sat Jan  3 01:05:34 1996\n";
        qsizetype start = 0;
        while (start < message.size()) {
            const qsizetype newline = message.indexOf('\n', start);
            // A last line without a line break runs to the end of the message, which also ends the
            // loop.
            const qsizetype end = newline < 0 ? message.size() : newline + 1;
            const QByteArray line = message.mid(start, end - start);
            if (needsQuoting(line))
                result += '>';
            result += line;
            start = end;
        }
        // Completes an unfinished last line first; otherwise the line break below would only end
        // that line and leave no empty line before the next envelope.
        if (!message.endsWith('\n'))
            result += '\n';
        result += '\n';
    }
    return result;
}

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // Opening for writing empties an existing file. A folder that could not be made shows up here
    // as a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void maildir(const QString &folder, const QList<std::pair<QString, QByteArray>> &messages)
{
    // The three folders are made even when there are no messages, which gives an empty but
    // complete Maildir.
    for (const char *part : {"cur", "new", "tmp"})
        QDir().mkpath(folder + QLatin1Char('/') + QLatin1String(part));
    for (const auto &[name, bytes] : messages)
        write(folder + QLatin1Char('/') + name, bytes);
}

} // namespace MailboxWriter
