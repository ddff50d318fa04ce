#pragma once

#include <QWidget>

#include "WindowContext.h"

class QLabel;
class QPushButton;
class QTableView;
class ResultGrid;

// Page "3 - PARSING": START and STOP, and the result grid.
class ParsingPage : public QWidget {
    Q_OBJECT

public:
    ParsingPage(const WindowContext &context, ResultGrid &grid, QWidget *parent = nullptr);

    QTableView *resultView() const { return m_resultView; }
    QPushButton *startButton() const { return m_startBtn; }
    QPushButton *stopButton() const { return m_stopBtn; }
    // "Files: " and the number of rows of the grid, written anew.
    void updateCountLabel();

public Q_SLOTS:
    void StartBtnClick();
    void StopBtnClick();

private:
    WindowContext m_context;
    ResultGrid &m_grid;
    QLabel *m_labelFilesPars;
    QPushButton *m_startBtn;
    QPushButton *m_stopBtn;
    QTableView *m_resultView;
};
