#pragma once

#include <QString>

#include <optional>

namespace platform {

/**
 * Where the list files live: the directory that holds the program, or, where the program
 * is installed (in a bin folder) or sits where the user cannot write, the per-user data
 * directory, created when missing.
 */
QString listDirectory();

/**
 * The lists folder of this run: the one given on the command line, else the one the user
 * chose and the settings remember, while it is a folder, else listDirectory().
 */
QString listDirectory(const QString &commandLineFolder, const std::optional<QString> &chosen);

} // namespace platform
