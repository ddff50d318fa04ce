#include "ReportStream.h"

#include <QString>
#include <QTextStream>

namespace ReportStream {

namespace {

// Characters a piece holds at most: small enough to be nothing beside a large message, large
// enough that the stream's per-write cost does not show.
constexpr qsizetype kPiece = 1 << 16;

bool needsEscape(char16_t c)
{
    return c < 0x20 || c == u'"' || c == u'\\';
}

void appendEscaped(QString &piece, char16_t c)
{
    static constexpr char hex[] = "0123456789abcdef";
    piece += QLatin1Char('\\');
    switch (c) {
    case u'"':
    case u'\\':
        piece += QChar(c);
        break;
    case u'\b':
        piece += QLatin1Char('b');
        break;
    case u'\f':
        piece += QLatin1Char('f');
        break;
    case u'\n':
        piece += QLatin1Char('n');
        break;
    case u'\r':
        piece += QLatin1Char('r');
        break;
    case u'\t':
        piece += QLatin1Char('t');
        break;
    default:
        piece += QLatin1String("u00");
        piece += QLatin1Char(hex[c >> 4]);
        piece += QLatin1Char(hex[c & 0xf]);
    }
}

// The length of the piece of `text` from `from` that goes out in one write: at most kPiece
// characters, never ending between the two halves of a surrogate pair.
qsizetype pieceLength(QStringView text, qsizetype from)
{
    qsizetype length = std::min(kPiece, text.size() - from);
    if (from + length < text.size() && text[from + length - 1].isHighSurrogate())
        --length;
    return length;
}

} // namespace

void write(QTextStream &out, QStringView text)
{
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length = pieceLength(text, at);
        out << text.sliced(at, length);
        at += length;
    }
}

void writeJsonString(QTextStream &out, QStringView text)
{
    out << QLatin1Char('"');
    writeJsonEscaped(out, text);
    out << QLatin1Char('"');
}

void writeJsonEscaped(QTextStream &out, QStringView text)
{
    QString piece;
    qsizetype plain = 0; // start of the characters not yet written that need no escape
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!needsEscape(text[at].unicode()))
            continue;
        write(out, text.sliced(plain, at - plain));
        piece.clear();
        appendEscaped(piece, text[at].unicode());
        out << piece;
        plain = at + 1;
    }
    write(out, text.sliced(plain));
}

} // namespace ReportStream
