#pragma once

#include "LineCursor.h"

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
};
