/*
 * Squeezes runs of blanks in place, a write index trailing the read index.
 */
#include "BlankCollapse.h"

namespace BlankCollapse {

bool apply(QString &text)
{
    const QLatin1String pair("  ");
    qsizetype write = text.indexOf(pair);
    if (write < 0)
        return false;
    QChar *chars = text.data();
    const qsizetype size = text.size();
    for (qsizetype read = write; read < size; ++read) {
        // Of three blanks in a row, the first is kept and two are skipped.
        if (chars[read] == u' ' && write > 0 && chars[write - 1] == u' ')
            continue;
        chars[write++] = chars[read];
    }
    text.truncate(write);
    return true;
}

} // namespace BlankCollapse
