/*
 * Works out the wait afresh from the present time after each tick, so a late tick does not delay
 * those after it.
 */
#include "main_window/windowclock.h"

#include "main_window/clocktext.h"
#include "platform/clock.h"

#include <QTimer>

WindowClock::WindowClock(QTimer *timer, platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_timer(timer)
    , m_clock(clock)
{
    connect(m_timer, &QTimer::timeout, this, &WindowClock::tick);
    aim();
    m_clock.watchJumps(this, [this] { tick(); });
}

void WindowClock::tick()
{
    emit ticked();
    // Set before aim(), which asks for the first tick's wait while this is false.
    m_ticked = true;
    aim();
}

void WindowClock::aim()
{
    m_timer->start(clocktext::untilNextTick(m_clock.now(), !m_ticked));
}
