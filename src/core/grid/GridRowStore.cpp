/*
 * Packs each row into one contiguous record and reads its cells back by offset arithmetic. Both
 * append() overloads wrap their cells in a function from index to view for appendRecord(), which
 * measures the row, takes room from reserve() and fills it. The readers find the parts through
 * endsOf() and textOf(), so these two and appendRecord() must agree on the layout. Blocks are not
 * resized once made, which keeps the record pointers in m_rows valid until the store is replaced,
 * as insertCell() does.
 */
#include "GridRowStore.h"

#include <algorithm>
#include <cstring>
#include <QStringView>

namespace {

// Large enough that a million rows take a few hundred blocks, small enough that a grid of a few
// rows does not hold much more than it uses.
constexpr size_t kBlockBytes = 256 * 1024;

// Rounds up to a multiple of the alignment: with 4, 13 becomes 16 and 16 stays 16. Each record
// thus starts where its 32-bit fields may lie.
constexpr size_t alignedUp(size_t bytes)
{
    constexpr size_t alignment = alignof(std::uint32_t);
    return (bytes + alignment - 1) / alignment * alignment;
}

} // namespace

// Calls `cellText` twice for each cell, to measure and to copy, so it must give the same text both
// times. The cells "ab", "" and "c" with a 2-byte key get the ends 2, 2, 3 and take 8 + 12 + 6 + 2
// = 28 bytes.
template <class CellText>
void GridRowStore::appendRecord(std::uint32_t cells, CellText cellText, QByteArrayView key)
{
    size_t units = 0;
    for (std::uint32_t i = 0; i < cells; ++i)
        units += size_t(cellText(i).size());
    const size_t endsBytes = sizeof(std::uint32_t) * cells;
    const size_t bytes = sizeof(Record) + endsBytes + sizeof(char16_t) * units + size_t(key.size());
    std::byte *place = reserve(bytes);
    auto *record = reinterpret_cast<Record *>(place);
    record->cells = cells;
    record->keyBytes = std::uint32_t(key.size());
    auto *ends = reinterpret_cast<std::uint32_t *>(place + sizeof(Record));
    auto *text = reinterpret_cast<char16_t *>(place + sizeof(Record) + endsBytes);
    std::uint32_t end = 0;
    for (std::uint32_t i = 0; i < cells; ++i) {
        const QStringView cell = cellText(i);
        if (!cell.isEmpty()) // an empty view may have no data at all
            std::memcpy(text + end, cell.utf16(), sizeof(char16_t) * size_t(cell.size()));
        end += std::uint32_t(cell.size());
        ends[i] = end;
    }
    // The key follows the last code unit directly; being plain bytes, it needs no alignment.
    if (!key.isEmpty())
        std::memcpy(text + end, key.data(), size_t(key.size()));
    m_rows.push_back(record);
}

std::byte *GridRowStore::reserve(size_t bytes)
{
    bytes = alignedUp(bytes);
    // A record is not split: when the rest of the last block is too small, it stays unused. A
    // record of 300000 bytes exceeds kBlockBytes and gets a block of just its size.
    if (m_blocks.empty() || m_capacity - m_used < bytes) {
        m_capacity = std::max(bytes, kBlockBytes);
        m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(m_capacity));
        m_used = 0;
    }
    std::byte *place = m_blocks.back().get() + m_used;
    m_used += bytes;
    return place;
}

void GridRowStore::append(const QStringList &cells, QByteArrayView key)
{
    appendRecord(
        std::uint32_t(cells.size()), [&cells](std::uint32_t i) { return QStringView(cells[i]); },
        key);
}

void GridRowStore::append(std::span<const QStringView> cells, QByteArrayView key)
{
    appendRecord(
        std::uint32_t(cells.size()), [&cells](std::uint32_t i) { return cells[i]; }, key);
}

// Does not check `row`, unlike the cell and key readers; the caller must pass a row that exists.
qsizetype GridRowStore::cellCount(qsizetype row) const
{
    return m_rows[size_t(row)]->cells;
}

const std::uint32_t *GridRowStore::endsOf(qsizetype row) const
{
    return reinterpret_cast<const std::uint32_t *>(
        reinterpret_cast<const std::byte *>(m_rows[size_t(row)]) + sizeof(Record));
}

const char16_t *GridRowStore::textOf(qsizetype row) const
{
    // The addition counts in 32-bit ends, not bytes, and so lands just past the last one.
    return reinterpret_cast<const char16_t *>(endsOf(row) + m_rows[size_t(row)]->cells);
}

QString GridRowStore::cell(qsizetype row, qsizetype column) const
{
    return cellView(row, column).toString();
}

QStringView GridRowStore::cellView(qsizetype row, qsizetype column) const
{
    // The order matters: cellCount() may be called only once the row is known to exist.
    if (row < 0 || row >= size() || column < 0 || column >= cellCount(row))
        return {};
    const std::uint32_t *ends = endsOf(row);
    // A cell starts where the one before it ends. With the ends 2, 2, 3, column 1 is empty and
    // column 2 is the single unit at 2.
    const std::uint32_t start = column == 0 ? 0 : ends[column - 1];
    return QStringView(textOf(row) + start, qsizetype(ends[column] - start));
}

QByteArray GridRowStore::key(qsizetype row) const
{
    if (row < 0 || row >= size())
        return {};
    const Record *record = m_rows[size_t(row)];
    if (record->keyBytes == 0)
        return {};
    // The last end is the length of the whole text, where the key begins; a row without cells has
    // no end to read.
    const std::uint32_t units = record->cells == 0 ? 0 : endsOf(row)[record->cells - 1];
    return QByteArray(reinterpret_cast<const char *>(textOf(row) + units),
                      qsizetype(record->keyBytes));
}

void GridRowStore::insertCell(qsizetype position)
{
    GridRowStore moved;
    moved.m_rows.reserve(m_rows.size());
    for (qsizetype row = 0; row < size(); ++row) {
        const std::uint32_t cells = m_rows[size_t(row)]->cells;
        const std::uint32_t *ends = endsOf(row);
        const char16_t *text = textOf(row);
        const auto original = [&](std::uint32_t i) {
            const std::uint32_t start = i == 0 ? 0 : ends[i - 1];
            return QStringView(text + start, qsizetype(ends[i] - start));
        };
        const QByteArray key = this->key(row);
        // A row too short to reach `position` is copied as it is, since a cell it lacks already
        // reads as empty.
        if (position >= cells) {
            moved.appendRecord(cells, original, key);
            continue;
        }
        // Inserting at 1 into "a", "b" gives "a", "", "b": index 2 reads the original cell 1. The
        // views point into the old blocks, which must live until the last row is copied.
        const auto withEmpty = [&](std::uint32_t i) {
            if (i == position)
                return QStringView();
            return original(i < position ? i : i - 1);
        };
        moved.appendRecord(cells + 1, withEmpty, key);
    }
    *this = std::move(moved);
}
