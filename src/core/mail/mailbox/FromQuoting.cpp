#include "FromQuoting.h"

#include <QByteArrayView>
#include <string_view>

namespace FromQuoting {

namespace {

constexpr QByteArrayView kFrom("From ");

// Whether the line starting at `start` is ">", more ">" and then "From ".
bool isQuotedFrom(QByteArrayView bytes, qsizetype start)
{
    qsizetype i = start;
    while (i < bytes.size() && bytes[i] == '>')
        ++i;
    return i > start && bytes.sliced(i).startsWith(kFrom);
}

} // namespace

void undo(QByteArray &bytes)
{
    const QByteArrayView view(bytes);
    // Most messages hold no quoted line: look before copying anything. (A search of the line
    // breaks with memchr, through string_view, is several times faster here than
    // QByteArrayView::indexOf.)
    const std::string_view text(view.data(), size_t(view.size()));
    qsizetype first = isQuotedFrom(view, 0) ? 0 : -1;
    for (size_t at = text.find("\n>"); first < 0 && at != std::string_view::npos;
         at = text.find("\n>", at + 1)) {
        if (isQuotedFrom(view, qsizetype(at) + 1))
            first = qsizetype(at) + 1;
    }
    if (first < 0)
        return;
    QByteArray result;
    result.reserve(bytes.size());
    result.append(view.first(first));
    qsizetype lineStart = first;
    while (lineStart < view.size()) {
        const qsizetype newline = view.indexOf('\n', lineStart);
        const qsizetype lineEnd = newline < 0 ? view.size() : newline + 1;
        const qsizetype skip = isQuotedFrom(view, lineStart) ? 1 : 0;
        result.append(view.sliced(lineStart + skip, lineEnd - lineStart - skip));
        lineStart = lineEnd;
    }
    bytes = std::move(result);
}

} // namespace FromQuoting
