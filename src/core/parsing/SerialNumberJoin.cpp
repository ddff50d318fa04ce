/*
 * Gathers the lines after a serial-number line into that line, taking each one out of the cursor,
 * so that all the numbers end up together.
 */
#include "SerialNumberJoin.h"

#include "AllSoftLabels.h"
#include "PatternStripper.h"

#include <optional>

void SerialNumberJoin::apply(LineCursor &lines)
{
    TextSlice &line = lines.current();
    if (!line.contains(AllSoftLabels::serialNumber()) || endsSerialNumbers(line))
        return;
    // Stays empty until a line is really joined, so a serial-number line with nothing to join is
    // not rewritten.
    std::optional<PatternStripper> joined;
    while (lines.hasNext() && !endsSerialNumbers(lines.next())) {
        if (joined) {
            joined->strip();
        } else {
            joined.emplace(QStringLiteral("<br />"));
            joined->appendStripped(line.toString());
        }
        // "A<br />" followed by "B<br>C" gives "AB,C".
        const TextSlice next =
            lines.takeNext().replaced(QStringLiteral("<br>"), QStringLiteral(","));
        joined->appendStripped(next.toString());
    }
    if (joined)
        line = TextSlice(joined->text());
}

bool SerialNumberJoin::endsSerialNumbers(const TextSlice &line)
{
    return line.contains(AllSoftLabels::copyCount()) ||
           line.contains(AllSoftLabels::downloadLink());
}
