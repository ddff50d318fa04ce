#pragma once

#include <QString>

// A cell that the reseller steps add to a message's row, with the column it belongs under:
// the parsing run makes the column (title, width in pixels) while it fills the first row.
struct ResellerCell {
    QString title;
    int width = 100;
    QString value;

    bool operator==(const ResellerCell &) const = default;
};
