#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>
#include <vector>

// The rows of the result grid, stored compactly: each row is one record in large blocks of
// memory shared by many rows, holding its cell count, the end of each cell, the text of every
// cell one after the other (UTF-16, as QString holds it) and the key of its message. A cell costs
// 4 bytes beyond its text, a row about 20 more, and a million rows are a few hundred blocks, not
// tens of millions of strings, so that freeing them is quick and the heap does not fragment.
//
// Rows are appended at the end and never change, except that insertCell() puts an empty cell
// into every row at a position. Cells are handed out as copies.
class GridRowStore {
public:
    GridRowStore() = default;
    GridRowStore(GridRowStore &&) noexcept = default;
    GridRowStore &operator=(GridRowStore &&) noexcept = default;
    GridRowStore(const GridRowStore &) = delete;
    GridRowStore &operator=(const GridRowStore &) = delete;

    qsizetype size() const { return qsizetype(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }

    void append(const QStringList &cells, QByteArrayView key = {});
    void append(std::span<const QStringView> cells, QByteArrayView key = {});
    // The cells a row was given.
    qsizetype cellCount(qsizetype row) const;
    // Empty text for a cell the row was not given, or a row that is not there.
    QString cell(qsizetype row, qsizetype column) const;
    // The same without a copy: valid until the store is next changed.
    QStringView cellView(qsizetype row, qsizetype column) const;
    // Empty for a row given none, or a row that is not there.
    QByteArray key(qsizetype row) const;

    // Every row that has a cell at `position` gets an empty cell there, its later cells moving one
    // place on. Writes every row anew: time and, while it runs, memory in proportion to the rows.
    void insertCell(qsizetype position);

private:
    // The record of one row, in a block: `cells` ends (each one past the cell's last code unit,
    // counted from the start of the text), the text, then `keyBytes` bytes of key.
    struct Record {
        std::uint32_t cells;
        std::uint32_t keyBytes;
    };

    const std::uint32_t *endsOf(qsizetype row) const;
    const char16_t *textOf(qsizetype row) const;
    // Room for a record of `bytes` bytes, aligned for a Record.
    std::byte *reserve(size_t bytes);
    // Appends a record of `cells` cells whose texts `cellText(i)` gives.
    template <class CellText>
    void appendRecord(std::uint32_t cells, CellText cellText, QByteArrayView key);

    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    size_t m_used = 0;     // bytes of the last block in use
    size_t m_capacity = 0; // bytes of the last block
    std::vector<const Record *> m_rows;
};
