// Keeps texts as versions of a list by the system's clock, as one run of the program would:
// versionchild HISTORY LIST TEXT... (run under libfaketime to give it a wrong clock).

#include "lists/versionhistory.h"

#include <QCoreApplication>
#include <QDateTime>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4)
        return 2;
    lists::VersionHistory history(arguments.at(1), &QDateTime::currentDateTime);
    for (const QString &text : arguments.mid(3)) {
        if (!history.keep(arguments.at(2), text).ok)
            return 1;
    }
    return 0;
}
