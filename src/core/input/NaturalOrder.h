#pragma once

#include "FileEntry.h"

#include <functional>
#include <QCollator>
#include <QString>
#include <QStringList>
#include <vector>

// The natural order of file names and paths: letter case is ignored and a run of digits is
// compared as a number, so mail2.eml comes before mail10.eml. One instance is not thread-safe;
// make one per thread.
class NaturalOrder {
public:
    // Rules of the user's locale; English rules when the locale is "C", whose collation knows no
    // numeric mode.
    NaturalOrder();

    // Less than 0, 0 or greater than 0, as `a` sorts before, with or after `b`.
    int compare(const QString &a, const QString &b) const;

    // Sorts ascending. Texts that compare equal keep their order.
    void sort(QStringList &texts) const;

    // The positions of `count` items in ascending order of the texts `textOf(i)` gives; items
    // that compare equal keep their order. Each text is asked for once.
    std::vector<int> sortedPositions(int count, const std::function<QString(int)> &textOf) const;

    // True when `text` can take the fast comparison: printable ASCII only.
    static bool isPlainAscii(QStringView text);

private:
    // The collator's own order for two plain ASCII texts, without the collator: characters
    // compared by their collation rank, digit runs by their numeric value.
    int comparePlain(QStringView a, QStringView b) const;
    QByteArray plainKey(QStringView text) const;
    void rankCharacters();

    QCollator m_collator;
    // Collation rank of each printable ASCII character, capitals ranked as small letters and
    // every digit as "0"; built from the collator itself so that both comparisons agree.
    std::array<quint8, 128> m_rank{};
};

// Natural order of two full paths.
int comparePaths(const QString &a, const QString &b);
// Natural order of two entries' names.
int compareEntriesByName(const FileEntry &a, const FileEntry &b);
// Natural order of two entries' full paths (folder and name as one text).
int compareEntriesByPath(const FileEntry &a, const FileEntry &b);
