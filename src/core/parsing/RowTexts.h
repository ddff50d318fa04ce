#pragma once

#include "ParsedRow.h"

#include <memory>
#include <QByteArray>
#include <QStringList>
#include <QStringView>
#include <vector>

// The texts of one row's cells: the titles of its fixed cells and the names of its fields as one
// list (shared: the same list row after row while they stay the same), and the value of each in
// one buffer that keeps its room from row to row. What the parsing run keeps of a message's row
// between the answer of a worker process and its commit, without a string of its own for every
// cell.
class RowTexts {
public:
    // Empties it, keeping the room of the values.
    void clear();
    // The titles of the fixed cells (the first `fixedCells`), then the names of the fields.
    void setTitles(const QStringList &titles, qsizetype fixedCells);
    const QStringList &titles() const { return m_titles; }
    // Appends the value of the next title.
    void append(QStringView value);
    // Appends a value of `size` code units, to be written at the place returned (valid until the
    // next change).
    char16_t *appendUninitialised(qsizetype size);
    // Keeps its own fixed cells and takes the fields of `other`.
    void takeFields(const RowTexts &other);

    qsizetype size() const { return qsizetype(m_ends.size()); } // of the values
    QStringView at(qsizetype index) const;                      // a value

    // The row with its own cells, valid until the next change; a value for each title.
    RowView view(QStringView fileName, QByteArrayView messageKey);

private:
    QStringList m_titles;
    qsizetype m_fixedCells = 0;
    // The code units of the values: m_used of m_room (not value-initialised, unlike a vector's).
    std::unique_ptr<char16_t[]> m_units;
    size_t m_used = 0;
    size_t m_room = 0;
    std::vector<size_t> m_ends;       // of each value in m_units
    std::vector<QStringView> m_views; // of the last view(): title, value, title, value, ...
};
