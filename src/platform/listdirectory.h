#pragma once

#include <QString>

namespace platform {

/**
 * Where the list files live: the directory that holds the program, or, where the program
 * sits in a directory the user cannot write (an installed program), the per-user data
 * directory, created when missing.
 */
QString listDirectory();

} // namespace platform
