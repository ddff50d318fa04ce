#pragma once

#include "text/TextSlice.h"

// Reduces an HTML mail link in an AllSoft line to the address it shows: the line
//   E-mail: <a href="mailto:buyer@example.org">buyer@example.org</a>
// becomes "E-mail: buyer@example.org". First for links in double quotes, then for links in
// single quotes: when the line holds the quote followed by "mailto:", every "<a href=" quote
// "mailto:" is removed and the line is cut before the first quote followed by ">" (it becomes
// empty when there is none).
class MailLinkCleanup {
public:
    static void apply(TextSlice &line);

private:
    static void applyQuoted(TextSlice &line, QChar quote);
};
