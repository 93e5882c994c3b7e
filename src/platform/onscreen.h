#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace platform {

/**
 * Where a window's frame goes so that all of it lies on the screen that holds most of it:
 * shifted, never resized. A frame larger than that screen keeps its top-left corner (the
 * title bar) on it. A frame on no screen is first put at the fallback place.
 */
QPoint wholeOnScreen(const QRect &frame, const QList<QRect> &screens, const QPoint &fallback);

/** The part of each screen that windows may use (no panels or docks), primary first. */
QList<QRect> screenAreas();

} // namespace platform
