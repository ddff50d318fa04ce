#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QTimer>

class QWidget;

// The placement of a top-level window by its outer bounds: the frame that the window manager
// draws around it (title bar and borders) included, as the settings store them.
//
// A window manager adds its frame only once the window is shown, and only from then on does Qt
// know the frame's size. The bounds are therefore set before the first showing as far as the
// frame is known (the position always counts the frame in), and made exact once the frame is
// known; for kFrameWait after the window shows normal, bounds that the window manager applies of
// its own accord are corrected too. A platform that shows no frame within that time keeps the
// bounds as they are. The wait counts only time in which the program could take the window
// manager's news: a start that keeps the program busy for seconds after the first showing does
// not use it up before the frame's events are read.
//
// A window restored maximised returns to normal at bounds that fit the available area of its
// screen (bounds recorded while maximised are the whole screen's, and the frame would push a
// window of that size off the screen).
class WindowPlacement : public QObject {
    Q_OBJECT

public:
    // How long the bounds are watched after a normal showing, in milliseconds.
    static constexpr int kFrameWait = 2000;
    // The window manager may change the frame without moving or resizing the window (a window
    // leaving the maximised state gets its borders back), and Qt reads the frame anew only when
    // asked: meanwhile the bounds are looked at this often, in milliseconds.
    static constexpr int kRecheckInterval = 100;

    // `window` outlives the placement (it is the placement's parent).
    explicit WindowPlacement(QWidget &window);
    // Whether the restored bounds are final (settled() was emitted).
    bool isSettled() const { return m_settled; }

    // Before the window is first shown.
    void restore(const QRect &outer, bool maximised);
    // The outer bounds now; before the first showing, the restored bounds.
    QRect outer() const;
    // Moves and resizes the window by its outer bounds, as far as the frame is known.
    void setOuter(const QRect &outer);

    // `outer` moved and shrunk into `area` as far as it has to be.
    static QRect fitted(const QRect &outer, const QRect &area);

Q_SIGNALS:
    // The restored bounds are in place (or the window shows maximised): emitted once, after the
    // first showing.
    void settled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Phase {
        Idle,
        Restored,       // bounds set, not shown yet
        Correcting,     // shown normal: waiting for the frame to make the bounds exact
        AwaitingNormal, // shown maximised: the bounds wait for the first return to normal
    };

    // Moves and resizes the window by `outer`, as far as the frame is known.
    void applyOuter(const QRect &outer);
    bool frameKnown() const;
    bool isNormal() const;
    void startCorrecting();
    // Every kRecheckInterval while correcting: counts the wait on, then corrects.
    void recheck();
    void correct();
    // Stops watching the window's bounds.
    void finish();
    void announceSettled();

    QWidget &m_window;
    QRect m_wanted;
    Phase m_phase = Phase::Idle;
    int m_corrections = 0;
    bool m_settled = false;
    bool m_leavingMaximised = false; // correcting after the first return from the maximised state
    QElapsedTimer m_clock;
    qint64 m_lastRecheck = 0; // by m_clock
    qint64 m_waited = 0;      // of kFrameWait
    QTimer m_recheck;
};
