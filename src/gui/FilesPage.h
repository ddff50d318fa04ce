#pragma once

#include "common/Prompter.h"
#include "WindowContext.h"

#include <QWidget>

class FileListModel;
class PendingFiles;
class QLabel;
class QPushButton;
class QTableView;

// Page "1 - FILES": the list of e-mail files that the next parsing run reads, and the commands
// that fill it. While an add runs the window stays live; the commands that change the list
// ignore clicks until it ends.
class FilesPage : public QWidget {
    Q_OBJECT

public:
    FilesPage(const WindowContext &context, QWidget *parent = nullptr);

    QTableView *listView() const { return m_listView; }
    // The entries; the parsing run reads their full paths by position.
    FileListModel &fileList() { return *m_model; }
    // "Files: " and the number of entries, written anew.
    void updateCountLabel();

    // True while no add runs and no parsing run or export has locked the list.
    bool acceptsAdds() const { return !m_adding && !m_locked; }
    // True while an add runs (a dialog, a folder scan or the append).
    bool addRunning() const { return m_adding; }
    // True while a folder picker's add runs ("Add Templates ..." waits for it).
    bool folderAddRunning() const { return m_addFolderFlag || m_addFolderOldFlag; }
    // Marks an add from elsewhere (a drop) as running; false when adds are not accepted now.
    bool beginAdd();
    void endAdd() { m_adding = false; }
    // Appends the paths (already in their final order), clears the selection and rewrites the
    // count label. A password written into a URL is left out, and the user told so.
    void appendFiles(PendingFiles &pending);
    // The files named by the program's start-up arguments.
    void addStartupArguments(const QStringList &arguments);

    // While a parsing run or an export runs, the commands that change the list are disabled and
    // drops are refused.
    void setRunActive(bool active);

public Q_SLOTS:
    void AddBtnClick();
    void AddFolderBtnClick();
    void AddFolderBtnOldClick();
    // "Add Mailbox ...": a folder on an IMAP server (MailboxDialog).
    void AddMailboxBtnClick();
    void RemoveBtnClick();
    void ClearBtnClick();
    void ListView1ColumnClick(int column);

private:
    // The common body of the three add commands: the picker of the set folder flag, or the file
    // dialog when none is set.
    void runAdd();
    void gatherFromFileDialog(PendingFiles &pending);
    void gatherFromFolderPicker(Prompter::FolderPicker picker, PendingFiles &pending);

    WindowContext m_context;
    QLabel *m_labelFiles;
    QTableView *m_listView;
    FileListModel *m_model;
    QList<QPushButton *> m_listCommands;
    bool m_addFolderFlag = false;
    bool m_addFolderOldFlag = false;
    bool m_adding = false;
    bool m_locked = false;
};
