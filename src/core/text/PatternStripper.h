#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// A text built by appending pieces, from which every occurrence of a pattern can be removed at
// any time with the result that QString::remove(pattern) would give on the whole text, but in
// time linear in the length of the text over all calls (removing from a growing text after each
// append would be quadratic).
//
// The pattern must not overlap itself (no proper prefix of it is also a suffix of it, as with
// "<br />"): its occurrences are then disjoint and one pass finds them all. A removal can join
// two pieces into a new occurrence; such an occurrence stands across the place of a removal or
// of an append, and only those places are looked at again.
class PatternStripper {
public:
    explicit PatternStripper(QString pattern);

    // Appends `piece` with every occurrence inside it removed, as QString::remove on the piece
    // alone would do.
    void appendStripped(QStringView piece);

    // Removes every occurrence in the whole text as it stands.
    void strip();

    QString text() const;

private:
    static constexpr qsizetype None = -1;

    void link(QChar character);
    // Occurrences that stand across the place after `gap`, by their first character.
    void findAcross(qsizetype gap, std::vector<qsizetype> &starts) const;
    bool occursAt(qsizetype start) const;
    void removeAt(qsizetype start);
    void markGap();

    QString m_pattern;
    QString m_characters;              // every character kept, in text order, removed ones included
    std::vector<qsizetype> m_previous; // links between the characters still in the text
    std::vector<qsizetype> m_next;
    qsizetype m_last = None;
    // Characters after which something was removed or appended since the last strip(): the only
    // places where an occurrence can stand now. None is the start of the text.
    std::vector<qsizetype> m_gaps;
};
