#pragma once

#include <QProcessEnvironment>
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

    // From outside the window.
    enum class Mode { Window, Add, QuickAdd } mode = Mode::Window;
    QStringList items; // --add, in the order given
    QString listName;  // --list: the catalogue entry; empty for the default list
    QString shownFile; // a list file named on the command line, in listsFolder
    bool needsDisplay() const { return !exitNow && mode != Mode::Add; }
};

/**
 * The language of the terminal's texts, as the desktop's messages locale gives it (LC_ALL,
 * LC_MESSAGES, LANG, then LANGUAGE as gettext reads them): "pt_BR" for any Portuguese, else
 * empty for English.
 */
QString terminalLanguage(const QProcessEnvironment &environment);
/** A text of this file's context in the terminal's language, set by readCommandLine(). */
QString terminalText(const char *source);
void setTerminalLanguage(const QString &language);

/**
 * Reads the arguments (the program's name first) before any application object exists, so
 * that --help and --version need no display: --lists DIR chooses the lists folder, and Qt's
 * own options are let through for the application. Creates DIR when missing; prints nothing.
 * --add TEXT (any number) with --list NAME adds items without a window, --quick-add asks for
 * one in a small window, and a list file (a path or a file:// address) is shown in its folder.
 */
CommandLine parseCommandLine(const QStringList &arguments);

/**
 * The line to print when a window is needed and there is nowhere to show it: neither DISPLAY
 * nor WAYLAND_DISPLAY is usable, and no platform that needs neither (offscreen, say) is asked
 * for by -platform or QT_QPA_PLATFORM. Nothing when there is a display.
 */
std::optional<QString> noDisplayMessage(const QStringList &arguments,
                                        const QProcessEnvironment &environment);
QString noDisplayMessage();

/** The same over main's arguments; prints the texts. */
CommandLine readCommandLine(int argc, char **argv);

/**
 * Makes the folder when it is missing and tells why it cannot hold lists, if so: not a
 * folder, or one that cannot be made, read or written. Writes nothing into it.
 */
std::optional<QString> listsFolderProblem(const QString &absolutePath);

} // namespace platform
