/*
 * Tells from the Qt platform name whether window positions can be read, and counts other live lock
 * holders by reading their lock files without locking them.
 */
#include "platform/windowplace.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QSysInfo>

#include <csignal>

namespace platform {

bool windowPlaceIsKnown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

int windowsOpenBeside(const QString &ownLock)
{
    if (ownLock.isEmpty())
        return 0;
    const QFileInfo own(ownLock);
    const QDir folder = own.dir();
    int open = 0;
    const QStringList locks
        = folder.entryList({QStringLiteral("molvane-*.lock")}, QDir::Files | QDir::Hidden);
    for (const QString &name : locks) {
        if (name == own.fileName())
            continue;
        qint64 pid = 0;
        QString host;
        QString application;
        // Signal 0 delivers nothing and only tests that the process exists; a pid of 0 or below
        // would address process groups, and one from another host means nothing here.
        if (QLockFile(folder.filePath(name)).getLockInfo(&pid, &host, &application)
            && host == QSysInfo::machineHostName() && pid > 0 && ::kill(pid_t(pid), 0) == 0)
            ++open;
    }
    return open;
}

} // namespace platform
