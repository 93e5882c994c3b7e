#include "main_window/form1.h"
#include "platform/appinfo.h"
#include "platform/caretblink.h"
#include "platform/clock.h"
#include "platform/commandline.h"
#include "platform/dialogs.h"
#include "platform/listdirectory.h"
#include "platform/printer.h"
#include "platform/sessionend.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/signals.h"
#include "platform/singleinstance.h"

#include <QApplication>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    // Before the application, so that --help and --version need no display.
    const platform::CommandLine commandLine = platform::readCommandLine(argc, argv);
    if (commandLine.exitNow)
        return commandLine.exitCode;
    QApplication app(argc, argv);
    // The settings store is found by these names.
    QApplication::setApplicationName(platform::AppInfo::name());
    QApplication::setOrganizationName(platform::AppInfo::maker());
    QApplication::setApplicationVersion(platform::AppInfo::version());
    // The desktop finds the menu entry, and so the icon, of the running window by this name.
    QGuiApplication::setDesktopFileName(platform::AppInfo::id());
    // Caught before anything is on screen; they close the window once it runs.
    auto terminationSignals = std::make_unique<platform::TerminationSignals>();

    platform::QtDialogs desktopDialogs;
    platform::Settings settings;
    const QString listDirectory
        = platform::listDirectory(commandLine.listsFolder, settings.folder());
    platform::SingleInstance instance(listDirectory);
    if (!instance.isFirst()) {
        terminationSignals.reset();
        if (!instance.askFirstToShow()) {
            // Said on the terminal too, for whoever started it from one.
            std::fputs(qUtf8Printable(platform::SingleInstance::alreadyOpenMessage() + u'\n'),
                       stderr);
            desktopDialogs.message(nullptr, platform::SingleInstance::alreadyOpenMessage(),
                                   platform::Dialogs::Style::Exclamation);
        }
        return 0;
    }

    platform::UnattendedDialogs dialogs(desktopDialogs);
    platform::SystemClock clock;
    platform::SystemPrinter printer;
    platform::DesktopShell shell;
    platform::CaretBlinkTimeout caretBlink;
    // The window shows at once; its list is read once it is on the screen.
    Form1 window({dialogs, settings, clock, printer, shell, listDirectory}, nullptr,
                 Form1::FirstLoad::AfterShown);
    platform::SessionEnd ending(window, dialogs);
    QObject::connect(terminationSignals.get(), &platform::TerminationSignals::received, &ending,
                     &platform::SessionEnd::endUnattended);
    window.show();
    instance.serve(&window);
    terminationSignals->start();
    return app.exec();
}
