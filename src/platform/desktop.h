#pragma once

#include <QLocale>
#include <QRect>
#include <QString>

class QWidget;

namespace platform {

/** The user's documents folder, where a saved file is first offered to go. */
QString documentsFolder();
/** The locale the desktop is set to. */
QLocale systemLocale();
/** The rectangle that holds every screen. */
QRect desktopGeometry();
/** True when some screen shows part of the rectangle. */
bool onSomeScreen(const QRect &frame);
/** The screen a window is on (the primary one without a window); empty with no screen. */
QRect screenGeometryOf(const QWidget *window);

} // namespace platform
