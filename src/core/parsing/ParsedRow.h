#pragma once

#include "rules/FieldValue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <span>

// One cell that the parsing run adds to a message's row besides the field values: the sender,
// the message date, or a reseller's order date, order number and product name.
struct TitledCell {
    QString title;
    QString value;

    bool operator==(const TitledCell &) const = default;
};

// Everything one message contributes to the result grid, before it is lined up with the grid's
// columns.
struct ParsedRow {
    QString fileName;             // the row's caption
    QList<TitledCell> fixedCells; // in the order of the fixed columns
    QList<FieldValue> fields;     // one per field rule, in rule order
    QByteArray messageKey;        // of the message (LoadedMessage::messageKey)
};

// A message's row as views of texts held elsewhere (a ParsedRow, or RowTexts): the fixed cells
// and the fields each as pairs of a title and a value, title first.
struct RowView {
    QStringView fileName;
    std::span<const QStringView> fixedCells;
    std::span<const QStringView> fields;
    QByteArrayView messageKey;
};
