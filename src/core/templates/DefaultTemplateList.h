#pragma once

#include "TemplateEntry.h"

#include <optional>
#include <QString>
#include <vector>

// The default template list file: two lines per entry, the display name and then the path, in
// list order; no header and no check marks. Written in the locale's 8-bit encoding without a
// byte-order mark, every line ended with CR LF; read by its byte-order mark (UTF-8, UTF-16) or,
// without one, as 8-bit text.
namespace DefaultTemplateList {

struct ReadResult {
    std::vector<TemplateEntry> entries; // unchecked, names and paths untrimmed
    std::optional<QString> error;       // set when an existing file could not be read
};

// A missing file gives no entries and no error. An unpaired last line is ignored.
ReadResult read(const QString &path);

// Replaces the file whole, or leaves the previous one untouched on failure. Returns an empty
// text on success, otherwise an error naming the file and the cause.
QString write(const QString &path, const std::vector<TemplateEntry> &entries);

} // namespace DefaultTemplateList
