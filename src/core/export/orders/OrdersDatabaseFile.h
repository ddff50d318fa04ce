#pragma once

#include <QString>

// Creating an orders database from the template.
namespace OrdersDatabaseFile {

// Makes `path` a byte-for-byte copy of the template database. The copy is written beside `path`
// and moved there only when complete, and never over a file: when another program creates
// `path` meanwhile, that database is kept and this is no failure. Returns the cause of a
// failure, or the empty text.
QString createFromTemplate(const QString &templatePath, const QString &path);

} // namespace OrdersDatabaseFile
