#pragma once

#include "ResellerData.h"
#include "text/TextReplacement.h"
#include "text/TextSlice.h"

#include <QList>
#include <QString>

// The replacements of AllSoft notification lines, applied in table order: a row whose test text
// the line contains replaces its texts in the line. They shorten licence phrases, keep the
// English name of the maker's products out of their Russian titles, turn the key line into a
// serial-number line, and take the "?" out of two links (a value holding "?" would be taken by
// the rule scan for a sign of lost characters).
//
// The fixed rows stand around the product-title rows of the data: the first fifteen of those
// come after the two label rows, any further ones after the licence rows.
//
// Title rows whose replacements hold the test texts of later rows would make a line grow with
// each row, without bound (a data file of forty such rows takes minutes and gigabytes for one
// line): a row that would make a line longer than kGrowthFactor times its length plus
// kGrowthAllowance characters is passed over. The rows of a real table shorten a line.
class AllSoftReplacementTable {
public:
    static constexpr qsizetype kGrowthFactor = 4;
    static constexpr qsizetype kGrowthAllowance = 1024;

    struct Row {
        QString test;
        QList<TextReplacement> replacements;
        quint64 testMask = 0; // CharacterMask of the test text
    };

    explicit AllSoftReplacementTable(const ResellerData &data);

    const QList<Row> &rows() const { return m_rows; }
    void apply(TextSlice &line) const;

private:
    QList<Row> m_rows;
};
