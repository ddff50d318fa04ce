#pragma once

#include "GridStreamWriter.h"

// The workbook: one worksheet with the column titles in row 1 from column A, grid row r in
// sheet row r + 2 and grid column c in sheet column c + 1. Every cell is a text cell holding
// the grid's text unchanged (an empty text leaves the cell empty); nothing else is set: no
// formats, widths, sheet name, styling or frozen panes.
//
// Rows are streamed (libxlsxwriter's constant-memory mode), so memory stays flat for any number
// of rows. The workbook is built in a hidden temporary file (ScratchFile) in the folder of the
// file behind the device (for an export, beside the output, on the same disk), or in the
// temporary folder for a device that is no file, and then copied to the device; leftovers of
// killed exports in that folder are removed first. Progress after each grid row.
class XlsxWorkbookWriter : public GridStreamWriter {
public:
    // Limits of a worksheet.
    static constexpr int kMaxSheetRows = 1048576;
    static constexpr int kMaxSheetColumns = 16384;
    static constexpr int kMaxCellChars = 32767;

    QString refusal(const ResultGrid &grid) const override;
    QString write(const ResultGrid &grid, QIODevice &device, const RowDone &rowDone) const override;

    // The text as stored in a cell: a literal "_xHHHH_" would be read back as the character
    // with that code, so its "_" is written in that same escaped form ("_x005F_"); a NUL
    // character is written as "_x0000_", as the library writes the other control characters.
    static QString escapedCellText(const QString &text);
};
