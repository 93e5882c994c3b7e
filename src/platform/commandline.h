#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

/** What the program's arguments ask for. */
struct CommandLine
{
    bool exitNow = false; // end with exitCode before any window, once the texts are printed
    int exitCode = 0;
    QString output;      // for standard output
    QString errors;      // for standard error
    QString listsFolder; // absolute, usable; empty when none was chosen
};

/**
 * Reads the arguments (the program's name first) before any application object exists, so
 * that --help and --version need no display: --lists DIR chooses the lists folder, and Qt's
 * own options are let through for the application. Creates DIR when missing; prints nothing.
 */
CommandLine parseCommandLine(const QStringList &arguments);

/** The same over main's arguments; prints the texts. */
CommandLine readCommandLine(int argc, char **argv);

/**
 * Makes the folder when it is missing and tells why it cannot hold lists, if so: not a
 * folder, or one that cannot be made, read or written. Writes nothing into it.
 */
std::optional<QString> listsFolderProblem(const QString &absolutePath);

} // namespace platform
