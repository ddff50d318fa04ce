#pragma once

#include <QWidget>

#include "WindowContext.h"

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

// Page "1 - FILES": the list of e-mail files that the next parsing run reads.
class FilesPage : public QWidget {
    Q_OBJECT

public:
    FilesPage(const WindowContext &context, QWidget *parent = nullptr);

    QTableView *listView() const { return m_listView; }
    // "Files: " and the number of entries, written anew.
    void updateCountLabel();

public Q_SLOTS:
    void AddBtnClick();
    void AddFolderBtnClick();
    void AddFolderBtnOldClick();
    void RemoveBtnClick();
    void ClearBtnClick();
    void ListView1ColumnClick(int column);

private:
    WindowContext m_context;
    QLabel *m_labelFiles;
    QTableView *m_listView;
    QStandardItemModel *m_model;
};
