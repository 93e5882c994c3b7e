#pragma once

#include <QLocale>
#include <QRect>
#include <QString>

namespace platform {

/** The user's documents folder, where a saved file is first offered to go. */
QString documentsFolder();
/** The locale the desktop is set to. */
QLocale systemLocale();
/** The rectangle that holds every screen. */
QRect desktopGeometry();
/** True when some screen shows part of the rectangle. */
bool onSomeScreen(const QRect &frame);

} // namespace platform
