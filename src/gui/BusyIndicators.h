#pragma once

#include <QObject>

class QLabel;
class QProgressBar;
class QPushButton;

// The indicators that long operations share: the progress bar, the "Wait, please." notice, the
// folder being scanned, and the START/STOP pair of the parsing run.
class BusyIndicators : public QObject {
    Q_OBJECT

public:
    BusyIndicators(QProgressBar *progressBar, QLabel *labelWait, QObject *parent = nullptr);
    // The indicators that live on the pages; bound once, before any operation runs.
    void bind(QLabel *labelPath, QPushButton *startBtn, QPushButton *stopBtn);

    // ProgressBar1: shown at 0, moved (0 to 100), hidden.
    void showProgress();
    void setProgress(int position);
    int progress() const;
    void hideProgress();
    // Moves the bar on by one; past 99 it starts again at 1 (used while a folder is scanned).
    void stepProgress();

    // LabelWait.
    void showWait();
    void hideWait();

    // LabelPath.
    void setPath(const QString &folder);
    void clearPath();

    // The START/STOP pair. runStarted() disables START and shows and enables STOP; requestStop()
    // (the STOP click) and runFinished() enable START and hide and disable STOP.
    void runStarted();
    void requestStop();
    void runFinished();
    // True from runStarted() until STOP is pressed or the run finishes.
    bool runMayContinue() const;

    // One long operation at a time (a parsing run or an export): beginOperation() returns false
    // while another one runs; otherwise it marks one as running and disables START until
    // endOperation(). Pages disable their commands on operationRunningChanged().
    bool beginOperation();
    void endOperation();
    bool operationRunning() const { return m_operationRunning; }

Q_SIGNALS:
    void operationRunningChanged(bool running);

private:
    QProgressBar *m_progressBar;
    QLabel *m_labelWait;
    QLabel *m_labelPath = nullptr;
    QPushButton *m_startBtn = nullptr;
    QPushButton *m_stopBtn = nullptr;
    bool m_operationRunning = false;
};
