#include "main_window/form1.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/listdirectory.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/shell.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Molvane"));
    QApplication::setOrganizationName(QStringLiteral("Harvolt"));

    platform::QtDialogs dialogs;
    platform::Settings settings;
    platform::SystemClock clock;
    platform::SystemPrinter printer;
    platform::DesktopShell shell;
    Form1 window({dialogs, settings, clock, printer, shell, platform::listDirectory()});
    window.show();
    return app.exec();
}
