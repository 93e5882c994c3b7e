#include "main_window/outsideadd.h"
#include "platform/appinfo.h"
#include "platform/commandline.h"
#include "platform/listdirectory.h"
#include "platform/searchprovider.h"
#include "platform/settings.h"
#include "platform/singleinstance.h"
#include "windowmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <optional>

// The program itself needs Qt Core alone: --help, --version and --add start at once, and the
// window's part, with Qt Widgets and the rest, is loaded only for a mode that shows a window.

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
    platform::Settings settings;
    const outside::AddOutcome outcome
        = outside::addItems(platform::listDirectory(commandLine.listsFolder, settings.folder()),
                            commandLine.listName, commandLine.items);
    printLine(outcome.message);
    return outcome.exitCode;
}

/** The window's module: installed beside the program's libraries, else where it was built. */
void *loadWindow(QString *error)
{
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    const QStringList candidates{QDir(QFileInfo(self).absolutePath())
                                     .filePath(QStringLiteral(MOLVANE_WINDOW_MODULE_INSTALLED)),
                                 QStringLiteral(MOLVANE_WINDOW_MODULE_BUILT)};
    for (const QString &path : candidates) {
        if (!QFileInfo::exists(path))
            continue;
        if (void *module = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL))
            return module;
        *error = QString::fromLocal8Bit(::dlerror());
        return nullptr;
    }
    *error = candidates.first() + QStringLiteral(": ") + qt_error_string(ENOENT);
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    // The desktop's search, which the session bus starts: Qt Core and the bus, no window.
    if (argc == 2 && std::strcmp(argv[1], "--search-provider") == 0)
        return platform::serveSearchProvider(argc, argv);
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
    void *module = loadWindow(&error);
    const auto entry = module ? reinterpret_cast<decltype(&molvane_window_main)>(
                           ::dlsym(module, MOLVANE_WINDOW_ENTRY))
                              : nullptr;
    if (!entry) {
        //: pt_BR: molvane: não foi possível carregar a janela: %1
        printLine(platform::terminalText(
                      QT_TRANSLATE_NOOP("commandline", "molvane: cannot load the window: %1"))
                      .arg(error));
        return 1;
    }
    return entry(argc, argv, &commandLine);
}
