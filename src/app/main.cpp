#include "app/appinfo.h"
#include "app/commandline.h"
#include "app/listdirectory.h"
#include "app/modules.h"
#include "app/outsideadd.h"
#include "app/settings.h"
#include "app/singleinstance.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <optional>

// The program itself needs Qt Core alone: --help, --version and --add start at once, and the
// window's part, with Qt Widgets and the rest, is loaded only for a mode that shows a window;
// the bus's part only for the desktop's search, or for an `--add` that a window takes.

namespace {

void printLine(const QString &text)
{
    if (!text.isEmpty())
        std::fputs(qUtf8Printable(text + u'\n'), stderr);
}

int addWithoutWindow(int argc, char **argv, const platform::CommandLine &commandLine)
{
    QCoreApplication app(argc, argv);
    platform::nameTheApplication();
    // The settings are read only where the command line names no folder.
    const QString folder = commandLine.listsFolder.isEmpty()
                               ? platform::listDirectory({}, platform::Settings().folder())
                               : commandLine.listsFolder;
    const outside::AddOutcome outcome
        = outside::addItems(folder, commandLine.listName, commandLine.items,
                            [](QString *problem) -> const platform::WindowBus * {
                                const BusWindowEntry entry = app::loadBusWindow(problem);
                                return entry ? entry() : nullptr;
                            });
    printLine(outcome.message);
    return outcome.exitCode;
}

int serveSearch(int argc, char **argv)
{
    QString error;
    const BusSearchEntry entry = app::loadBusSearchProvider(&error);
    if (entry)
        return entry(argc, argv);
    platform::setTerminalLanguage(
        platform::terminalLanguage(QProcessEnvironment::systemEnvironment()));
    //: pt_BR: molvane: não foi possível servir a busca: %1
    printLine(platform::terminalText(
                  QT_TRANSLATE_NOOP("commandline", "molvane: cannot serve the search: %1"))
                  .arg(error));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // The desktop's search, which the session bus starts: Qt Core and the bus, no window.
    if (argc == 2 && std::strcmp(argv[1], "--search-provider") == 0)
        return serveSearch(argc, argv);
    // Before any application, so that --help and --version need no display.
    const platform::CommandLine commandLine = platform::readCommandLine(argc, argv);
    if (commandLine.exitNow)
        return commandLine.exitCode;
    // Before anything may reach for the session bus.
    platform::SingleInstance::preventBusAutolaunch();
    if (commandLine.mode == platform::CommandLine::Mode::Add)
        return addWithoutWindow(argc, argv, commandLine);

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const std::optional<QString> problem
        = platform::noDisplayMessage(arguments, QProcessEnvironment::systemEnvironment())) {
        printLine(*problem);
        return 1;
    }
    QString error;
    const WindowEntry entry = app::loadWindowModule(&error);
    if (!entry) {
        //: pt_BR: molvane: não foi possível carregar a janela: %1
        printLine(platform::terminalText(
                      QT_TRANSLATE_NOOP("commandline", "molvane: cannot load the window: %1"))
                      .arg(error));
        return 1;
    }
    return entry(argc, argv, &commandLine);
}
