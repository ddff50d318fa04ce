#pragma once

#include "parsing/ParsingOutcome.h"
#include "WindowContext.h"

#include <QWidget>

class FileListModel;
class QLabel;
class QPushButton;
class QTableView;
class ResellerData;
class ResultGrid;
class TemplateListModel;
struct ParsingFile;

// Page "3 - PARSING": START and STOP, and the result grid that START fills from the input file
// list and the checked templates.
class ParsingPage : public QWidget {
    Q_OBJECT

public:
    // What a run reads and writes; all of it outlives the page. The reseller data is read when
    // START is pressed.
    struct Sources {
        ResultGrid &grid;
        const FileListModel &files;
        const TemplateListModel &templates;
        const ResellerData &resellers;
    };

    ParsingPage(const WindowContext &context, const Sources &sources, QWidget *parent = nullptr);

    QTableView *resultView() const { return m_resultView; }
    QPushButton *startButton() const { return m_startBtn; }
    QPushButton *stopButton() const { return m_stopBtn; }
    // "Files: " and the number of rows of the grid, written anew.
    void updateCountLabel();

    // The file list as the run reads it: full paths with their captions, in list order.
    static QList<ParsingFile> filesOf(const FileListModel &files);

Q_SIGNALS:
    // START refused: the user is to be taken to page "1 - FILES" or "2 - TEMPLATEs".
    void filesPageRequested();
    void templatesPageRequested();

public Q_SLOTS:
    void StartBtnClick();
    void StopBtnClick();

private:
    // Shows why START cannot run, if it cannot, and asks for the page that helps.
    bool refused();
    ParsingOutcome runParsing();
    void setCountLabel(int rows);
    // Gives the view's columns the widths the grid holds for them.
    void applyColumnWidths(int first, int last);

    WindowContext m_context;
    Sources m_sources;
    QLabel *m_labelFilesPars;
    QPushButton *m_startBtn;
    QPushButton *m_stopBtn;
    QTableView *m_resultView;
};
