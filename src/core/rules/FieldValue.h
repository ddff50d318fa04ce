#pragma once

#include <QString>

// What one field rule yields for one message: the field name, which is also the column title,
// and the cell: the value, an empty text, "-" when no line matched, or "ERROR".
struct FieldValue {
    QString name;
    QString value;

    bool operator==(const FieldValue &) const = default;
};
