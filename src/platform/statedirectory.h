#pragma once

#include <QString>

namespace platform {

/**
 * The program's own folder in the per-user state directory: $XDG_STATE_HOME (by default
 * ~/.local/state), then the organization and application names. Read afresh at each call,
 * never created here.
 */
QString stateDirectory();
/** Where deleted lists are kept when the desktop trash cannot take them. */
QString deletedListsDirectory();
/** Where the recovery copies of unwritten lists are kept. */
QString recoveryDirectory();

} // namespace platform
