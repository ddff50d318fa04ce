#pragma once

#include <memory>
#include <QString>
#include <QStringView>

// A line of text being rewritten: a range of an immutable shared text, possibly preceded by a
// short text of its own (a label put in front). Cutting a slice (left, mid) and putting a label
// in front of it cost O(1) in the length of the shared text, and searching a long slice for a
// pattern costs O(log n) once the shared text has found the pattern's occurrences, which it does
// once per pattern. A long line that is cut at many places is therefore searched in time linear
// in its length, not once per piece.
//
// Searches are exact and case-sensitive, as QString's; an empty pattern is never found.
class TextSlice {
public:
    TextSlice() = default;
    explicit TextSlice(QString text);

    // `prefix` followed by `text`, sharing the text of `text`.
    static TextSlice prefixed(const QString &prefix, const TextSlice &text);

    qsizetype size() const { return m_head.size() + m_end - m_begin; }
    bool isEmpty() const { return size() == 0; }
    QString toString() const;
    // A CharacterMask that has every character of the slice: its own for a short slice, every bit
    // for a long one (whose cuts would otherwise be read again each time).
    quint64 characterMask() const;

    // Position of the first occurrence of `pattern` in this slice, counted from its start; -1
    // when there is none.
    qsizetype indexOf(const QString &pattern) const;
    bool contains(const QString &pattern) const { return indexOf(pattern) >= 0; }
    // The same, read from this slice alone, for a pattern that is searched for only once: the
    // shared text does not look for it everywhere.
    bool containsOnce(const QString &pattern) const;

    // The first `count` characters; the characters from `position` on (to the end, or `count`
    // of them). Arguments are clamped to the slice.
    TextSlice left(qsizetype count) const { return mid(0, count); }
    TextSlice mid(qsizetype position, qsizetype count = -1) const;

    // Every `before` replaced by `after`, as QString::replace does. Returns this slice itself,
    // without copying, when `before` does not occur.
    TextSlice replaced(const QString &before, const QString &after) const;

private:
    class Shared;

    QStringView range() const;
    // Occurrences that start in the head: the head and as much of the range as a pattern can
    // reach into.
    qsizetype indexInHead(const QString &pattern) const;
    qsizetype indexInRange(const QString &pattern) const;

    QString m_head;
    std::shared_ptr<const Shared> m_shared;
    qsizetype m_begin = 0;
    qsizetype m_end = 0;
};
