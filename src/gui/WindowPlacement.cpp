#include "WindowPlacement.h"

#include <algorithm>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
// A window manager that keeps a window from the wanted bounds (a size below the window's
// minimum, say) gets no more than this many requests.
constexpr int kMaxCorrections = 3;

// The frame around the window's client area, as far as the platform reports it.
QMargins frameOf(const QWidget &window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QRect availableAreaFor(const QRect &outer)
{
    const QScreen *screen = QGuiApplication::screenAt(outer.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : outer;
}
} // namespace

WindowPlacement::WindowPlacement(QWidget &window) : QObject(&window), m_window(window)
{
    m_recheck.setInterval(kRecheckInterval);
    connect(&m_recheck, &QTimer::timeout, this, &WindowPlacement::recheck);
}

QRect WindowPlacement::fitted(const QRect &outer, const QRect &area)
{
    QRect result(outer.topLeft(), outer.size().boundedTo(area.size()));
    result.moveLeft(std::clamp(result.left(), area.left(), area.right() + 1 - result.width()));
    result.moveTop(std::clamp(result.top(), area.top(), area.bottom() + 1 - result.height()));
    return result;
}

void WindowPlacement::restore(const QRect &outer, bool maximised)
{
    m_wanted = maximised ? fitted(outer, availableAreaFor(outer)) : outer;
    m_window.setWindowState(Qt::WindowNoState);
    applyOuter(m_wanted);
    // The normal bounds first, so that leaving the maximised state returns to them.
    if (maximised)
        m_window.setWindowState(Qt::WindowMaximized);
    m_phase = Phase::Restored;
    m_window.installEventFilter(this);
}

QRect WindowPlacement::outer() const
{
    // Before the first showing the window's own bounds lack the frame.
    return m_phase == Phase::Restored && isNormal() ? m_wanted : m_window.frameGeometry();
}

void WindowPlacement::setOuter(const QRect &outer)
{
    // While the restored bounds are being made exact, these take their place.
    m_wanted = outer;
    applyOuter(outer);
}

void WindowPlacement::applyOuter(const QRect &outer)
{
    const QMargins frame = frameOf(m_window);
    // A window's position is that of its frame; its size is that of its client area.
    m_window.move(outer.topLeft());
    m_window.resize(outer.size().shrunkBy(frame));
}

bool WindowPlacement::frameKnown() const
{
    const QWindow *handle = m_window.windowHandle();
    return handle && !handle->frameMargins().isNull();
}

bool WindowPlacement::isNormal() const
{
    return !(m_window.windowState() &
             (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        if (m_phase != Phase::Restored)
            break;
        if (isNormal()) {
            startCorrecting();
        } else {
            m_phase = Phase::AwaitingNormal;
            finish();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        if (m_phase == Phase::Correcting)
            correct();
        else if (m_phase == Phase::AwaitingNormal && isNormal()) {
            m_leavingMaximised = true;
            startCorrecting();
        }
        break;
    default:
        break;
    }
    return false;
}

void WindowPlacement::startCorrecting()
{
    m_phase = Phase::Correcting;
    m_corrections = 0;
    m_waited = 0;
    m_lastRecheck = 0;
    m_clock.start();
    m_recheck.start();
    correct();
}

void WindowPlacement::recheck()
{
    // A gap much longer than the interval is time the program was busy elsewhere.
    const qint64 now = m_clock.elapsed();
    m_waited += std::min<qint64>(now - m_lastRecheck, 2 * kRecheckInterval);
    m_lastRecheck = now;
    if (m_waited >= kFrameWait)
        finish();
    else
        correct();
}

void WindowPlacement::correct()
{
    if (!isNormal() || !frameKnown())
        return;
    if (m_window.frameGeometry() == m_wanted) {
        // A window leaving the maximised state may still get bounds of the window manager's own
        // (those it had before): that watch goes on until the wait ends.
        if (m_leavingMaximised)
            announceSettled();
        else
            finish();
        return;
    }
    if (m_corrections == kMaxCorrections) {
        finish();
        return;
    }
    ++m_corrections;
    applyOuter(m_wanted);
}

void WindowPlacement::finish()
{
    m_recheck.stop();
    if (m_phase == Phase::Correcting) {
        m_phase = Phase::Idle;
        m_window.removeEventFilter(this);
    }
    announceSettled();
}

void WindowPlacement::announceSettled()
{
    if (!m_settled) {
        m_settled = true;
        Q_EMIT settled();
    }
}
