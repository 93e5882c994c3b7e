#include "window/windowmain.h"
#include "app/appinfo.h"
#include "app/commandline.h"
#include "app/listdirectory.h"
#include "app/outsideadd.h"
#include "app/settings.h"
#include "app/singleinstance.h"
#include "bus/sessionbus.h"
#include "main_window/form1.h"
#include "main_window/language.h"
#include "main_window/quickadd.h"
#include "platform/caretblink.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/sessionend.h"
#include "platform/shell.h"
#include "platform/signals.h"
#include "platform/unsharedpixels.h"
#include "platform/windowplace.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

// The modes that show a window, loaded by the program only for them: the window's libraries
// cost more to load than the whole of `--add`.

namespace {

void printLine(const QString &text)
{
    if (!text.isEmpty())
        std::fputs(qUtf8Printable(text + u'\n'), stderr);
}

// While the platform plugin starts: its failure to reach a display ends the program with one
// line that says so, in place of Qt's abort; what else it says waits until it has started.
QtMessageHandler qtHandler = nullptr;
QList<std::pair<QtMsgType, QString>> *heldMessages = nullptr;

void startupMessageHandler(QtMsgType type, const QMessageLogContext &context,
                           const QString &message)
{
    if (type == QtFatalMsg) {
        std::fputs(qUtf8Printable(platform::noDisplayMessage() + u'\n'), stderr);
        ::_exit(1);
    }
    if (heldMessages)
        heldMessages->append({type, message});
    else if (qtHandler)
        qtHandler(type, context, message);
}

int quickAdd(const QString &listDirectory, const platform::CommandLine &commandLine,
             const platform::Settings &settings)
{
    if (const auto idioma = settings.language())
        language::use(*idioma);
    QuickAdd window(outside::listNames(listDirectory), commandLine.listName,
                    [&](const QString &listName, const QString &item) {
                        return outside::addItems(listDirectory, listName, {item},
                                                 [](QString *) { return &bus::sessionBus(); })
                            .message;
                    });
    window.show();
    window.raise();
    window.activateWindow();
    QObject::connect(&window, &QObject::destroyed, qApp, &QCoreApplication::quit);
    window.setAttribute(Qt::WA_QuitOnClose, true);
    QApplication::exec();
    return window.added() ? 0 : 1;
}

} // namespace

extern "C" const char molvane_window_build_id[] = MOLVANE_BUILD_ID;

extern "C" int molvane_window_main(int argc, char **argv, const platform::CommandLine *given)
{
    const platform::CommandLine &commandLine = *given;
    // This module has its own copy of the terminal's texts.
    platform::setTerminalLanguage(
        platform::terminalLanguage(QProcessEnvironment::systemEnvironment()));
    QList<std::pair<QtMsgType, QString>> held;
    heldMessages = &held;
    qtHandler = qInstallMessageHandler(startupMessageHandler);
    auto pixels = std::make_unique<platform::UnsharedPixels>();
    QApplication app(argc, argv);
    pixels.reset();
    heldMessages = nullptr;
    qInstallMessageHandler(qtHandler);
    for (const auto &[type, message] : std::as_const(held))
        qt_message_output(type, QMessageLogContext(), message);

    platform::nameTheApplication();
    // The desktop finds the menu entry, and so the icon, of the running window by this name.
    QGuiApplication::setDesktopFileName(platform::AppInfo::id());

    platform::Settings settings;
    const QString listDirectory
        = platform::listDirectory(commandLine.listsFolder, settings.folder());
    if (commandLine.mode == platform::CommandLine::Mode::QuickAdd)
        return quickAdd(listDirectory, commandLine, settings);

    // The list to show first, where the command line names one.
    QString shownFile = commandLine.shownFile;
    if (shownFile.isEmpty() && !commandLine.listName.isEmpty()) {
        const std::optional<QString> named
            = outside::listFileOf(listDirectory, commandLine.listName);
        if (!named) {
            printLine(outside::noListMessage(commandLine.listName));
            return 2;
        }
        shownFile = *named;
    }

    // Caught before anything is on screen; they close the window once it runs.
    auto terminationSignals = std::make_unique<platform::TerminationSignals>();
    platform::QtDialogs desktopDialogs;
    auto instance = std::make_unique<platform::SingleInstance>(listDirectory);
    // An `--add` holds the guard only for the moment of its write.
    const QDeadlineTimer patience(10000);
    while (!instance->isFirst() && !instance->heldByWindow() && !patience.hasExpired()) {
        QThread::msleep(20);
        instance = std::make_unique<platform::SingleInstance>(listDirectory);
    }
    if (!instance->isFirst()) {
        terminationSignals.reset();
        const bool shown = shownFile.isEmpty()
                               ? instance->askFirstToShow(bus::sessionBus())
                               : instance->askFirstToShowList(bus::sessionBus(), shownFile);
        // Said where it was started, and ended at once: a box would wait for someone to
        // answer it, and the window open on the folder is on the screen already.
        if (!shown)
            printLine(platform::SingleInstance::alreadyOpenMessage());
        return 0;
    }

    platform::UnattendedDialogs dialogs(desktopDialogs);
    platform::SystemClock clock;
    platform::SystemPrinter printer;
    platform::DesktopShell shell;
    platform::CaretBlinkTimeout caretBlink;
    // The window shows at once; its list is read once it is on the screen.
    const int windowsBefore
        = platform::windowsOpenBeside(platform::SingleInstance::lockFilePath(listDirectory));
    Form1 window({dialogs, settings, clock, printer, shell, listDirectory, windowsBefore}, nullptr,
                 Form1::FirstLoad::AfterShown);
    if (!shownFile.isEmpty())
        window.showListFile(shownFile);
    platform::SessionEnd ending(window, dialogs);
    QObject::connect(terminationSignals.get(), &platform::TerminationSignals::received, &ending,
                     &platform::SessionEnd::endUnattended);
    window.show();
    instance->serve(&window,
                    {[&window](const QString &listName, const QString &item) {
                         return window.addFromOutside(listName, item);
                     },
                     [&window](const QString &fileName) { return window.showListFile(fileName); },
                     [&window](const QString &fileName, qsizetype line, const QString &text) {
                         return window.showListItem(fileName, line, text);
                     }});
    terminationSignals->start();
    return app.exec();
}
