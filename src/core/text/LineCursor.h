#pragma once

#include "TextSlice.h"

#include <QStringList>
#include <vector>

// The message lines while a rewriting walks through them from the first to the last. The line
// at the cursor is the current one (index k); the lines before it are finished, the lines after
// it pending. A line inserted after the current one is reached in its turn, a line taken away
// after it is never reached, exactly as a walk by index that re-reads the number of lines after
// each step. Inserting and taking away next to the cursor cost O(1), whatever the number of
// lines.
class LineCursor {
public:
    explicit LineCursor(const QStringList &lines);

    // Finishes the current line and makes the next one current. False when there is none.
    bool advance();

    // The current line. Only valid after advance() returned true.
    TextSlice &current() { return m_current; }

    // The line at index k + 1.
    bool hasNext() const { return !m_pending.empty(); }
    const TextSlice &next() const { return m_pending.back(); }
    TextSlice takeNext();
    // Inserts `line` at index k + 1: it becomes the next line, ahead of the one that was.
    void insertAfter(TextSlice line);

    // Every line, in order, the current one included. The cursor is left empty.
    QStringList takeLines();

private:
    std::vector<TextSlice> m_finished;
    TextSlice m_current;
    bool m_hasCurrent = false;
    std::vector<TextSlice> m_pending; // in reverse order: back() is the next line
};
