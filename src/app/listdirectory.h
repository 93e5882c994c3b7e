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
 * chose and the settings remember, while it can hold lists, else listDirectory(). The
 * setting stays as it is either way.
 */
QString listDirectory(const QString &commandLineFolder, const std::optional<QString> &chosen);

/**
 * Why a folder chosen before cannot hold the lists now: the kind of kernel file system it is
 * on (as pseudoFileSystemOf() names it), or in the system's words, missing, no folder, or one
 * that cannot be read or written; nothing when it can. Never makes it.
 */
std::optional<QString> chosenFolderProblem(const QString &folder);

/**
 * The kind of kernel file system (proc, sysfs, devtmpfs, …) the folder, or the nearest
 * folder above it that exists, lies on: no place for files of a user's. Nothing for any
 * other file system.
 */
std::optional<QString> pseudoFileSystemOf(const QString &folder);

} // namespace platform
