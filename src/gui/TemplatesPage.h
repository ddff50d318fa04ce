#pragma once

#include <QWidget>

#include "WindowContext.h"

class QCheckBox;
class QStandardItemModel;
class QTableView;

// Page "2 - TEMPLATEs": the template files, one of which is checked for the next run.
class TemplatesPage : public QWidget {
    Q_OBJECT

public:
    TemplatesPage(const WindowContext &context, QWidget *parent = nullptr);

    QTableView *listView() const { return m_listView; }
    // Shows the stored "Use this list by default" state (first show of the main window).
    void showDefaultListSetting();

public Q_SLOTS:
    void AddTemplatesClick();
    void RenameTemplateClick();
    void RemoveTemplatesClick();
    void ClearTemplatesClick();
    void ButtonUpClick();
    void ButtonDownClick();
    void JvCheckBoxDefaultClick();

private:
    WindowContext m_context;
    QCheckBox *m_checkBoxDefault;
    QTableView *m_listView;
    QStandardItemModel *m_model;
};
