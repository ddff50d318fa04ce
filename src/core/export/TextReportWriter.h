#pragma once

#include "GridStreamWriter.h"

// The text report: the grid column after column. Column 0 gives its title, a line of 20
// hyphens and the caption of every row; each further column gives a line of 20 equals signs,
// its title, 20 hyphens and its value of every row. One value a line, no blank lines, values as
// the grid holds them; progress after each value of columns 1 onwards.
class TextReportWriter : public GridStreamWriter {
public:
    QString write(const ResultGrid &grid, QIODevice &device, const RowDone &rowDone) const override;
};
