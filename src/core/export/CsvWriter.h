#pragma once

#include "GridStreamWriter.h"
#include "TextEncoding.h"

// The comma-separated file: a header line of the column titles, then one line per row. Every
// field, titles included, is enclosed in double quotes and a double quote inside it is doubled;
// the separator is always a comma; a line break inside a value stays inside its quotes.
// Progress after each row line.
class CsvWriter : public GridStreamWriter {
public:
    explicit CsvWriter(TextEncoding encoding = TextEncoding::TextFile) : m_encoding(encoding) {}

    QString write(const ResultGrid &grid, QIODevice &device, const RowDone &rowDone) const override;

private:
    TextEncoding m_encoding;
};
