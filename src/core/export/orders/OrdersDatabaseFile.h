#pragma once

#include <QString>

// Creating an orders database from the template, and the test of an existing one.
namespace OrdersDatabaseFile {

// Why the existing file at `path` cannot be written as an orders database: it is no regular
// file, it is read-only, or it does not begin as an SQLite database does (an empty file
// included, which SQLite would take for a new database). Empty when it can. The test reads only
// the file's first bytes, so a refused file is left byte for byte as it was.
QString problem(const QString &path);

// Makes `path` a byte-for-byte copy of the template database. The copy is written beside `path`
// and moved there only when complete, and never over a file: when another program creates
// `path` meanwhile, that database is kept and this is no failure. Returns the cause of a
// failure, or the empty text.
QString createFromTemplate(const QString &templatePath, const QString &path);

} // namespace OrdersDatabaseFile
