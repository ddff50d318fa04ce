#pragma once

#include "ParsedRow.h"

#include <memory>
#include <QByteArray>
#include <QStringView>
#include <vector>

// The texts of one row's cells in one buffer that keeps its room from row to row: the title and
// the value of each fixed cell, then the name and the value of each field, as pairs. What the
// parsing run keeps of a message's row between the answer of a worker process and its commit,
// without a string of its own for every cell.
class RowTexts {
public:
    // Empties it, keeping its room.
    void clear();
    // Appends one text.
    void append(QStringView text);
    // Appends a text of `size` code units, to be written at the place returned (valid until the
    // next change).
    char16_t *appendUninitialised(qsizetype size);
    // The texts appended so far are the fixed cells' (the rest are the fields').
    void endFixedCells() { m_fixedTexts = qsizetype(m_ends.size()); }
    // Keeps its own fixed cells and takes the fields of `other`.
    void takeFields(const RowTexts &other);

    qsizetype size() const { return qsizetype(m_ends.size()); }
    QStringView at(qsizetype index) const;

    // The row with its own cells, valid until the next change.
    RowView view(QStringView fileName, QByteArrayView messageKey);

private:
    // The code units of the texts: m_used of m_room (not value-initialised, unlike a vector's).
    std::unique_ptr<char16_t[]> m_units;
    size_t m_used = 0;
    size_t m_room = 0;
    std::vector<size_t> m_ends; // of each text in m_units
    qsizetype m_fixedTexts = 0;
    std::vector<QStringView> m_views; // of the last view()
};
