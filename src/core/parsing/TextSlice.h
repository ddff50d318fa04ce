#pragma once

#include <memory>
#include <QString>
#include <QStringView>

// A line of text being rewritten: a range of an immutable shared text. Cutting a slice (left,
// mid) costs O(1), and searching a long slice costs O(log n) once the shared text has found the
// pattern's occurrences, which it does once per pattern. A long line that is cut at many places
// is therefore searched in time linear in its length, not once per piece.
//
// Searches are exact and case-sensitive, as QString's; an empty pattern is never searched for.
class TextSlice {
public:
    TextSlice() = default;
    explicit TextSlice(QString text);

    qsizetype size() const { return m_end - m_begin; }
    bool isEmpty() const { return m_end == m_begin; }
    QStringView view() const;
    QString toString() const { return view().toString(); }

    // Position of the first occurrence of `pattern` in this slice, counted from its start; -1
    // when there is none.
    qsizetype indexOf(const QString &pattern) const;
    bool contains(const QString &pattern) const { return indexOf(pattern) >= 0; }

    // The first `count` characters; the characters from `position` on (to the end, or `count`
    // of them). Arguments are clamped to the slice.
    TextSlice left(qsizetype count) const;
    TextSlice mid(qsizetype position, qsizetype count = -1) const;

    // Every `before` replaced by `after`, as QString::replace does. Returns this slice itself,
    // without copying, when `before` does not occur.
    TextSlice replaced(const QString &before, const QString &after) const;

private:
    class Shared;

    std::shared_ptr<const Shared> m_shared;
    qsizetype m_begin = 0;
    qsizetype m_end = 0;
};
