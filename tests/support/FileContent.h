#pragma once

#include <QByteArray>
#include <QString>

// Whole files read and written by tests.
namespace FileContent {

// The bytes of the file at `path`, or "(missing)" when it cannot be read.
QByteArray of(const QString &path);

// Makes `content` the whole content of the file at `path`; fails the running test otherwise.
void write(const QString &path, const QByteArray &content);

} // namespace FileContent
