/*
 * Joins the lines after a serial-number line onto it and takes the break tags out. The following
 * lines are first taken from the cursor as pieces, with the current line put in front. Plain
 * concatenation is tried next, and the stripping variant runs only when a tag could survive or
 * arise at a join.
 */
#include "SerialNumberJoin.h"

#include "AllSoftLabels.h"
#include "text/PatternStripper.h"
#include "text/TextSearch.h"

#include <algorithm>

namespace {
constexpr QStringView BreakTag = u"<br />";
} // namespace

void SerialNumberJoin::apply(LineCursor &lines)
{
    TextSlice &line = lines.current();
    if (!line.contains(AllSoftLabels::serialNumber()) || endsSerialNumbers(line))
        return;
    QStringList pieces = takeJoinedLines(lines);
    // Returns before the current line is touched, so its own break tags stay when there is nothing
    // to join.
    if (pieces.isEmpty())
        return;
    pieces.prepend(line.toString());
    std::optional<QString> joined = joinedPlainly(pieces);
    line = TextSlice(joined ? *std::move(joined) : joinedStripping(pieces));
}

bool SerialNumberJoin::endsSerialNumbers(const TextSlice &line)
{
    return line.contains(AllSoftLabels::copyCount()) ||
           line.contains(AllSoftLabels::downloadLink());
}

QStringList SerialNumberJoin::takeJoinedLines(LineCursor &lines)
{
    QStringList taken;
    // The line is looked at before it is taken, so the one with the ending label stays in the list
    // for later steps.
    while (lines.hasNext() && !endsSerialNumbers(lines.next()))
        taken.append(
            lines.takeNext().replaced(QStringLiteral("<br>"), QStringLiteral(",")).toString());
    return taken;
}

QString SerialNumberJoin::joinedStripping(const QStringList &pieces)
{
    PatternStripper joined(BreakTag.toString());
    joined.appendStripped(pieces.first());
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        // The first piece was stripped when appended, so the extra pass starts with the second
        // join. None follows the last join, so a tag formed there stays.
        if (i > 1)
            joined.strip();
        joined.appendStripped(pieces.at(i));
    }
    return joined.text();
}

std::optional<QString> SerialNumberJoin::joinedPlainly(const QStringList &pieces)
{
    QString text;
    for (QString piece : pieces) {
        if (TextSearch::contains(piece, BreakTag)) {
            piece.remove(BreakTag.toString());
            // A single removal can form a new tag: "<br<br /> />" loses its middle and becomes
            // "<br />". Such a piece needs the stripping variant.
            if (TextSearch::contains(piece, BreakTag))
                return std::nullopt;
        }
        // An occurrence across the join starts in the last BreakTag.size() - 1 characters.
        const qsizetype from = std::max<qsizetype>(0, text.size() - (BreakTag.size() - 1));
        text += piece;
        // The tag has 6 characters, so up to 5 before the join and 5 after it are enough. With
        // "A<br" and " />B" the window is "A<br />B", which holds the tag, and the plain way is
        // given up.
        const QStringView around = QStringView(text).sliced(from).first(
            std::min(text.size() - from, 2 * (BreakTag.size() - 1)));
        if (TextSearch::contains(around, BreakTag))
            return std::nullopt;
    }
    return text;
}
