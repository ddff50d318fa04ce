#pragma once

#include "GridRowStore.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>
#include <thread>
#include <utility>
#include <vector>

// The result grid: column titles with their widths, and rows of text cells. Column 0 holds each
// row's caption (the message's file name). Every row has a cell under every column: a row that
// was given fewer cells reads as empty text in the columns it lacks. The export writers read
// only this model.
//
// Each row may carry the key of the message it was made from (MessageKey), which the orders
// database stores; it is no column and no view shows it.
//
// A column has two names: its title, as the parsing run made it (untranslated; what the writers
// and the run itself go by), and the caption that the header shows, which starts as the title
// and which the translator replaces through setHeaderData(). Translating the header never
// changes a title.
//
// The rows are stored compactly (GridRowStore): a cell costs its text and 4 bytes. Clearing a
// large grid hands its rows to a thread of their own to be freed, so that START over a grid of a
// million rows does not wait for it.
class ResultGrid : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ResultGrid(QObject *parent = nullptr);
    ~ResultGrid() override;

    int columnCount() const { return static_cast<int>(m_columns.size()); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    QString title(int column) const { return m_columns[column].title; }
    // The text the header shows: the title, or its translation once the interface language
    // changed.
    QString caption(int column) const { return m_columns[column].caption; }
    int width(int column) const { return m_columns[column].width; }
    // Index of the first column with exactly this title, or -1. Constant time: a run may make
    // a column for each of 100,000 distinct field names.
    int columnOf(const QString &title) const;
    QString cell(int row, int column) const;
    // The same without a copy, for the writers: valid until the grid is next changed.
    QStringView cellView(int row, int column) const;
    // The key of the message the row was made from; empty when the row was given none.
    QByteArray messageKey(int row) const;

    // Removes every row and every column. Returns at once whatever the number of rows.
    void clear();
    // Appends a column: amortised constant time.
    void addColumn(const QString &title, int width);
    // Inserts a column at `position`; every row gets an empty cell there. Takes time in
    // proportion to the columns after `position` and the rows.
    void insertColumn(int position, const QString &title, int width);
    // Sets the title and shows it untranslated, as the run writes every caption. Takes time in
    // proportion to the columns.
    void setTitle(int column, const QString &title);
    void appendRow(const QStringList &cells, const QByteArray &messageKey = {});
    // The same from views of the cells' texts, which are copied.
    void appendRow(std::span<const QStringView> cells, QByteArrayView messageKey = {});
    void appendRows(const std::vector<QStringList> &rows);

    // While rows are held back, appended rows are stored (rowCount(), cell() and the writers see
    // them) but views learn of them only at publishRows(). A run that appends a million rows one
    // by one holds them back and publishes them whenever the window repaints, since telling a view
    // of each row on its own costs more than making the row. Ending the hold publishes.
    void holdBackRows(bool hold);
    void publishRows();

    // QAbstractTableModel. headerData() shows the caption; setHeaderData() replaces only the
    // caption, never the title.
    int rowCount(const QModelIndex &parent) const override;
    int columnCount(const QModelIndex &parent) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role) override;

private:
    struct Column {
        QString title;
        QString caption;
        int width = 100;
    };
    void indexTitles();
    void shiftRightOf(int position);
    // Frees `rows` on a thread of its own when there are many, after the rows handed over before.
    void dispose(GridRowStore rows);

    std::vector<Column> m_columns;
    QHash<QString, int> m_firstColumnOf; // title -> index of its first column
    GridRowStore m_rows;
    std::thread m_disposal;  // freeing the rows of an earlier clear()
    int m_publishedRows = 0; // the rows that views know of
    bool m_holdingRows = false;
};
