/*
 * Judges by the platform plugin's name; the prefix also covers "wayland-egl".
 */
#include "platform/windowplace.h"

#include <QGuiApplication>

namespace platform {

bool windowPlaceIsKnown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace platform
