/*
 * Picks the screen with the largest overlap in area, then fits the frame to it one axis at a time.
 * The order of the screen list matters: a tie goes to the earlier entry, and a frame that misses
 * them all even at the fallback goes to the first, which screenAreas() makes the primary.
 */
#include "platform/onscreen.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace platform {

namespace {

qint64 area(const QRect &r)
{
    // The cast comes before the multiplication, so the product is worked out in 64 bits.
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

// The screen showing most of the frame; -1 when it shows on none.
qsizetype mostOf(const QRect &frame, const QList<QRect> &screens)
{
    qsizetype best = -1;
    qint64 bestArea = 0;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const qint64 shown = area(frame.intersected(screens[i]));
        if (shown > bestArea) {
            best = i;
            bestArea = shown;
        }
    }
    return best;
}

int shifted(int start, int length, int screenStart, int screenLength)
{
    // std::clamp needs its lower bound not above its upper one, which a longer frame would break.
    // Otherwise, on a screen from 0 to 1920, a frame 800 long at 1500 moves to 1120.
    if (length >= screenLength)
        return screenStart;
    return std::clamp(start, screenStart, screenStart + screenLength - length);
}

} // namespace

QPoint wholeOnScreen(const QRect &frame, const QList<QRect> &screens, const QPoint &fallback)
{
    QRect place = frame;
    qsizetype screen = mostOf(place, screens);
    if (screen < 0) {
        place.moveTopLeft(fallback);
        screen = mostOf(place, screens);
    }
    if (screen < 0) {
        if (screens.isEmpty())
            return place.topLeft();
        screen = 0;
    }
    const QRect &s = screens[screen];
    return {shifted(place.left(), place.width(), s.left(), s.width()),
            shifted(place.top(), place.height(), s.top(), s.height())};
}

QList<QRect> screenAreas()
{
    QList<QRect> areas;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    }
    return areas;
}

} // namespace platform
