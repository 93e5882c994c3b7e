#pragma once

#include <QString>

namespace platform {

/**
 * Where the list files live: the directory that holds the program, or, where the program
 * is installed (in a bin folder) or sits where the user cannot write, the per-user data
 * directory, created when missing.
 */
QString listDirectory();

} // namespace platform
