/*
 * Reads the command line into a CommandLine: text to print, an exit code, or the folder for the
 * lists. readCommandLine() turns argv into strings, has parseCommandLine() decide, and prints what
 * it gave; ending the program is left to the caller, told by exitNow. The parser knows Qt's
 * options too, yet acts on none of them. A folder named by --lists goes through
 * listsFolderProblem(), which may create it, so help, version and stray arguments are dealt with
 * first.
 */
#include "platform/commandline.h"

#include "platform/listdirectory.h"

#include "buildinfo.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace platform {

namespace {

const QString programName = QStringLiteral("molvane");

// The options QApplication reads for itself, so that they pass this first reading.
void addQtOptions(QCommandLineParser &parser)
{
    // Kept apart from the flags because each takes the next argument with it: in `-style fusion`,
    // "fusion" would otherwise count as a stray argument and be refused.
    const char *const withValue[] = {"platform",
                                     "platformpluginpath",
                                     "platformtheme",
                                     "plugin",
                                     "qwindowgeometry",
                                     "qwindowicon",
                                     "qwindowtitle",
                                     "geometry",
                                     "title",
                                     "icon",
                                     "session",
                                     "display",
                                     "name",
                                     "visual",
                                     "style",
                                     "stylesheet",
                                     "qmljsdebugger"};
    const char *const flags[]
        = {"reverse", "widgetcount", "sync", "nograb", "dograb", "testability"};
    for (const char *name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

QString folderMessage(const QString &path, const QString &problem)
{
    // All three go in by one arg() call: a path that holds "%3" is then left as it is, where
    // chained calls would fill it in.
    return QStringLiteral("%1: cannot keep the lists in \"%2\": %3.")
        .arg(programName, QDir::toNativeSeparators(path), problem);
}

CommandLine usageError(const QString &message)
{
    // Code 1 marks a command line that cannot be understood; a folder that cannot be used gives 2.
    CommandLine result;
    result.exitNow = true;
    result.exitCode = 1;
    result.errors = programName + QStringLiteral(": ") + message + u'\n';
    return result;
}

} // namespace

// Gives nullopt for a folder that can be used, else the whole message. A missing folder is created
// on the way, parents included, so a call may change the disk.
std::optional<QString> listsFolderProblem(const QString &absolutePath)
{
    // Checked before anything is made: root could make a folder in /dev.
    if (const std::optional<QString> kernel = pseudoFileSystemOf(absolutePath))
        return folderMessage(absolutePath, QStringLiteral("it is on %1, a file system of the "
                                                          "kernel's, not of files")
                                               .arg(*kernel));
    const QFileInfo info(absolutePath);
    if (info.exists() && !info.isDir())
        return folderMessage(absolutePath, QStringLiteral("it is a file, not a folder"));
    if (!info.exists()) {
        // mkpath() tells only success or failure, so errno is cleared first: an older error is
        // then not quoted, and zero afterwards means that no reason is known.
        errno = 0;
        if (!QDir().mkpath(absolutePath)) {
            const int error = errno;
            return folderMessage(absolutePath, QStringLiteral("the folder cannot be created (%1)")
                                                   .arg(error ? qt_error_string(error)
                                                              : QStringLiteral("unknown reason")));
        }
    }
    const QByteArray native = QFile::encodeName(absolutePath);
    // R_OK lets the folder's names be listed, X_OK lets the files in it be reached; lacking either
    // one fails the check.
    if (::access(native.constData(), R_OK | X_OK) != 0) {
        return folderMessage(
            absolutePath,
            QStringLiteral("the folder cannot be read (%1)").arg(qt_error_string(errno)));
    }
    // Access answers for a read-only mount too, even to root.
    if (::access(native.constData(), W_OK) != 0) {
        return folderMessage(
            absolutePath,
            QStringLiteral("the folder cannot be written (%1)").arg(qt_error_string(errno)));
    }
    return std::nullopt;
}

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // `-style` is one option this way, not the run of letters -s -t -y -l -e; `-lists` works like
    // `--lists` as well.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Several named to-do lists, one plain text file each."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    const QCommandLineOption lists(
        QStringLiteral("lists"),
        QStringLiteral("Keeps the lists in <folder>, which is created when missing."),
        QStringLiteral("folder"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(lists);
    addQtOptions(parser);

    // parse() only reports, where process() would print and end the program itself. False means an
    // unknown option or a missing value, for example.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    CommandLine result;
    if (parser.isSet(help)) {
        result.exitNow = true;
        // The first line names the program as it was started, or nothing before an
        // application exists; the command is what a user types.
        const QString text = parser.helpText();
        // What stands before the first newline is replaced, the newline itself kept. Without one,
        // indexOf() gives -1, which sliced() must not get: max() makes it 0 and the whole text
        // stays.
        result.output = QStringLiteral("Usage: %1 [options]").arg(programName)
                        + text.sliced(std::max<qsizetype>(0, text.indexOf(u'\n')))
                        + QStringLiteral("\nQt's own options, such as -platform and -style, "
                                         "are accepted too.\n");
        return result;
    }
    if (parser.isSet(version)) {
        result.exitNow = true;
        result.output = QStringLiteral("Molvane %1.%2.%3\n")
                            .arg(buildinfo::versionMajor)
                            .arg(buildinfo::versionMinor)
                            .arg(buildinfo::versionRevision);
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return usageError(
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    }
    if (parser.isSet(lists)) {
        const QString given = parser.value(lists);
        // `--lists=` parses with an empty value, which would resolve to the current folder.
        if (given.isEmpty())
            return usageError(QStringLiteral("--lists needs the path of a folder."));
        // Run in /home/u, `../lists/` becomes /home/lists, which stays right if the working folder
        // changes later.
        const QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(given));
        if (const std::optional<QString> problem = listsFolderProblem(folder)) {
            result.exitNow = true;
            result.exitCode = 2;
            result.errors = *problem + u'\n';
            return result;
        }
        result.listsFolder = folder;
    }
    return result;
}

CommandLine readCommandLine(int argc, char **argv)
{
    QStringList arguments;
    arguments.reserve(argc);
    // argv[0] goes in too: the parser skips the first entry as the program's name.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    CommandLine result = parseCommandLine(arguments);
    if (!result.output.isEmpty())
        std::fputs(result.output.toLocal8Bit().constData(), stdout);
    if (!result.errors.isEmpty())
        std::fputs(result.errors.toLocal8Bit().constData(), stderr);
    return result;
}

} // namespace platform
