#pragma once

#include <QByteArray>
#include <QString>
#include <variant>

// Reading a part of a file: the bytes of one message of a mailbox. Safe to call from several
// threads at once; each call opens the file for itself.
namespace FileRange {

// The `length` bytes of the file at `path` from `offset` on, or the reason they could not be
// read. A file that ends before the range does (it was cut while it was read) is a failure.
std::variant<QByteArray, QString> read(const QString &path, qint64 offset, qint64 length);

} // namespace FileRange
