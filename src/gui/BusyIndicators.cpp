/*
 * Drives the shared progress and wait widgets and keeps two separate states. Whether a parsing run
 * may go on is held by the STOP button's enabled state; whether a long operation is running is
 * held by a flag, whose changes are signalled.
 */
#include "BusyIndicators.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

BusyIndicators::BusyIndicators(QProgressBar *progressBar, QLabel *labelWait, QObject *parent)
    : QObject(parent), m_progressBar(progressBar), m_labelWait(labelWait)
{
}

void BusyIndicators::bind(QLabel *labelPath, QPushButton *startBtn, QPushButton *stopBtn)
{
    m_labelPath = labelPath;
    m_startBtn = startBtn;
    m_stopBtn = stopBtn;
}

void BusyIndicators::showProgress()
{
    m_progressBar->setValue(0);
    m_progressBar->show();
}

void BusyIndicators::setProgress(int position)
{
    if (m_progressBar->value() != position)
        m_progressBar->setValue(position);
}

int BusyIndicators::progress() const
{
    return m_progressBar->value();
}

void BusyIndicators::hideProgress()
{
    m_progressBar->hide();
}

void BusyIndicators::stepProgress()
{
    const int next = m_progressBar->value() + 1;
    m_progressBar->setValue(next >= 100 ? 1 : next);
}

void BusyIndicators::showWait()
{
    m_labelWait->show();
}

void BusyIndicators::hideWait()
{
    m_labelWait->hide();
}

void BusyIndicators::setPath(const QString &folder)
{
    m_labelPath->setText(folder);
}

void BusyIndicators::clearPath()
{
    m_labelPath->clear();
}

void BusyIndicators::runStarted()
{
    m_startBtn->setEnabled(false);
    m_stopBtn->show();
    m_stopBtn->setEnabled(true);
}

void BusyIndicators::requestStop()
{
    m_startBtn->setEnabled(true);
    m_stopBtn->hide();
    m_stopBtn->setEnabled(false);
}

void BusyIndicators::runFinished()
{
    requestStop();
}

bool BusyIndicators::runMayContinue() const
{
    // The button itself is the flag, so disabling it or a parent widget also ends the run. A click
    // can change it only if the run lets events through.
    return m_stopBtn->isEnabled();
}

bool BusyIndicators::beginOperation()
{
    // A caller that gets false must not call endOperation(), which would clear the other
    // operation's flag.
    if (m_operationRunning)
        return false;
    m_operationRunning = true;
    if (m_startBtn)
        m_startBtn->setEnabled(false);
    Q_EMIT operationRunningChanged(true);
    return true;
}

void BusyIndicators::endOperation()
{
    // Cleared before the signal, so that a slot asking operationRunning() gets the new state.
    m_operationRunning = false;
    if (m_startBtn)
        m_startBtn->setEnabled(true);
    Q_EMIT operationRunningChanged(false);
}
