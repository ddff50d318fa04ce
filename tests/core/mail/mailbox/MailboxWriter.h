#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes mailboxes for tests, as mail programs do: an mbox file with an envelope line before
// each message, its lines "From ", ">From ", ... quoted with one more ">", and an empty line
// after it; a Maildir folder with cur, new and tmp.
namespace MailboxWriter {

// The mbox file holding `messages`, each as a stand-alone file holds it.
QByteArray mbox(const QList<QByteArray> &messages);

// Writes `bytes` to `path`, making its folder; ends the test program when it cannot.
void write(const QString &path, const QByteArray &bytes);

// Makes the Maildir `folder` (cur, new, tmp) and writes each message into it: `cur/NAME` or
// `new/NAME` as the name given says ("cur/1700000000.M1P1.host:2,S").
void maildir(const QString &folder, const QList<std::pair<QString, QByteArray>> &messages);

} // namespace MailboxWriter
