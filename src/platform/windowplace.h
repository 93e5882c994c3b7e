#pragma once

#include <QString>

namespace platform {

/**
 * Whether the window system tells a window where it is. A Wayland client is never told, so a
 * place it read back would be made up.
 */
bool windowPlaceIsKnown();

/**
 * How many windows of the program are open on other folders: the locks beside `ownLock` (the
 * lock of this window's folder) held by a running process of this machine.
 */
int windowsOpenBeside(const QString &ownLock);

} // namespace platform
