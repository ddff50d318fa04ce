#pragma once

#include <QComboBox>

// A file-type list filled from a filter written "Caption|masks|Caption|masks": one item per
// choice, showing its caption. The whole filter is one text property, so a language file
// translates the captions like any other text. The list only shows the captions: the masks
// that a scan uses are the program's own (FileFilterList), whatever a language file says.
class FilterComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString filter READ filter WRITE setFilter)

public:
    explicit FilterComboBox(QWidget *parent = nullptr);

    QString filter() const { return m_filter; }
    // Replaces the items with the captions of `filter`. A refill keeps the chosen index, also
    // when no item is chosen (-1).
    void setFilter(const QString &filter);

private:
    QString m_filter;
};
