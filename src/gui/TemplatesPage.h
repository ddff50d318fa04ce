#pragma once

#include "WindowContext.h"

#include <functional>
#include <QWidget>

class QCheckBox;
class QItemSelection;
class QPushButton;
class QTableView;
class TemplateListModel;

// Page "2 - TEMPLATEs": the template files, one of which is checked for the next run, and the
// default template list kept between runs.
class TemplatesPage : public QWidget {
    Q_OBJECT

public:
    TemplatesPage(const WindowContext &context, QWidget *parent = nullptr);

    QTableView *listView() const { return m_listView; }
    // The entries; the parsing run reads the path of the checked one.
    TemplateListModel &templateList() { return *m_model; }
    // Shows the stored "Use this list by default" state (first show of the main window).
    void showDefaultListSetting();
    // "Add Templates ..." does nothing while this answers true (a folder add is running).
    void setFolderAddQuery(std::function<bool()> folderAddRunning);
    // While a parsing run or an export runs, the commands that change the list are disabled.
    void setRunActive(bool active);

    // While the main window is built, after the settings are read: with TemplateListDefault on,
    // fills the list from the default template list file.
    void loadDefaultTemplateList();
    // When the main window closes, before the settings are written: with TemplateListDefault on,
    // writes the list to the default template list file.
    void saveDefaultTemplateList();

Q_SIGNALS:
    // "Edit ...", a double click or a new template: the template at `path` is to be edited.
    void templateEditRequested(const QString &path);

public Q_SLOTS:
    void AddTemplatesClick();
    // "New ...": a new template file, added to the list and edited.
    void NewTemplateClick();
    // "Edit ...": the selected template is edited.
    void EditTemplateClick();
    void RenameTemplateClick();
    void RemoveTemplatesClick();
    void ClearTemplatesClick();
    void ButtonUpClick();
    void ButtonDownClick();
    void JvCheckBoxDefaultClick();
    void ListViewTemplatesSelectItem(const QItemSelection &selected);

private:
    // The selected row, or -1.
    int selectedRow() const;
    void selectRow(int row);
    // Moves the selected entry by `step` places when it stays inside the list.
    void moveSelected(int step);

    WindowContext m_context;
    QCheckBox *m_checkBoxDefault;
    QTableView *m_listView;
    TemplateListModel *m_model;
    QList<QPushButton *> m_listCommands;
    std::function<bool()> m_folderAddRunning;
    // An existing default list file that could not be read is not overwritten at close.
    bool m_defaultListUnreadable = false;
    // While Remove or Clear All takes entries away.
    bool m_removing = false;
};
