#pragma once

#include <QString>

namespace platform {

/** $XDG_STATE_HOME, by default ~/.local/state: the user's, above the program's own folders. */
QString stateHome();
/**
 * The program's own folder in the per-user state directory: $XDG_STATE_HOME (by default
 * ~/.local/state), then the organization and application names. Read afresh at each call,
 * never created here: each folder in it is made with mode 0700 and checked to be the user's
 * own before anything is written there (lists::makePrivateFolder).
 */
QString stateDirectory();
/** Where deleted lists are kept when the desktop trash cannot take them. */
QString deletedListsDirectory();
/** Where the recovery copies of unwritten lists are kept. */
QString recoveryDirectory();
/** Where the earlier versions of lists are kept. */
QString historyDirectory();

} // namespace platform
