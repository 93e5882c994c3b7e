#pragma once

#include <QObject>

class QTimer;
namespace platform {
class Clock;
}

/**
 * When the window's clock turns: each tick of its timer is aimed at the next whole minute,
 * when the text changes, so the clock turns with the system's and wakes the program once a
 * minute. A jump of the system's clock (set, resumed, another zone) ticks at once.
 */
class WindowClock : public QObject
{
    Q_OBJECT

public:
    /** Aims the timer at once; the first tick comes at the next whole second. */
    WindowClock(QTimer *timer, platform::Clock &clock, QObject *parent);

signals:
    /** Time to show the clock's text afresh. */
    void ticked();

private:
    void tick();
    void aim();

    QTimer *m_timer;
    platform::Clock &m_clock;
    bool m_ticked = false;
};
