/*
 * Writes a list of names as one line of comma-separated text and reads it back, with quoting that
 * lets split return exactly the items join was given.
 */
#include "FileNameListFormat.h"

namespace FileNameListFormat {

namespace {
const QChar kQuote = QLatin1Char('"');
const QChar kComma = QLatin1Char(',');

QString quoted(const QString &item)
{
    QString text = item;
    text.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + text + kQuote;
}
} // namespace

QString join(const QStringList &items)
{
    // Joined plainly, a lone empty item would give the empty text, which split reads as a list
    // without items.
    if (items.size() == 1 && items.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList parts;
    parts.reserve(items.size());
    for (const QString &item : items)
        parts << (item.contains(kComma) || item.contains(kQuote) ? quoted(item) : item);
    return parts.join(kComma);
}

QStringList split(const QString &text)
{
    QStringList items;
    if (text.isEmpty())
        return items;
    QString current;
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            // Inside quotes a comma is plain text, and a doubled quote adds one quote: "a""b"
            // reads as a"b.
            if (c != kQuote)
                current += c;
            else if (i + 1 < text.size() && text[i + 1] == kQuote)
                current += text[++i];
            else
                inQuotes = false;
        } else if (c == kQuote) {
            inQuotes = true;
        } else if (c == kComma) {
            items << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // No comma follows the last item, so it is added here.
    items << current;
    return items;
}

} // namespace FileNameListFormat
