#pragma once

#include "text/LineCursor.h"

#include <optional>
#include <QString>
#include <QStringList>

// The serial numbers of a multi-copy AllSoft order stand on lines of their own after the
// serial-number line. When the current line contains "Ваш серийный номер:" and neither
// "Количество копий:" nor "Ссылка на скачивание программы:", the following lines are joined
// onto it, one at a time, until a line holds one of those two labels or the lines end. Before
// each join every "<br />" is removed from the line; the joined line has each "<br>" turned
// into "," and every "<br />" removed. A serial-number line with nothing to join is left as it
// is.
class SerialNumberJoin {
public:
    static void apply(LineCursor &lines);

private:
    static bool endsSerialNumbers(const TextSlice &line);
    // The lines to join, taken from after the current one, each with its "<br>" turned into ",".
    static QStringList takeJoinedLines(LineCursor &lines);
    // The joining as described above, in time linear in the length of the pieces.
    static QString joinedStripping(const QStringList &pieces);
    // The same when no "<br />" is left in any piece once its own are removed and none stands
    // across two pieces: the removals before the joins then find nothing, and the line is the
    // pieces one after the other. Nothing otherwise.
    static std::optional<QString> joinedPlainly(const QStringList &pieces);
};
