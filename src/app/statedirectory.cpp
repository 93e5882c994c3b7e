/*
 * Builds the paths of the program's state folders from the environment and the application's
 * names, the later ones on top of stateDirectory(). Nothing is kept between calls, so the names
 * must be set before the first path is used.
 */
#include "app/statedirectory.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

QString stateHome()
{
    // A relative value is invalid for the base directories and must be ignored.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base);
}

QString stateDirectory()
{
    QString base = stateHome();
    for (const QString &part :
         {QCoreApplication::organizationName(), QCoreApplication::applicationName()}) {
        // An empty name adds no part; "Harvolt" and "Molvane" give a path ending in
        // /Harvolt/Molvane.
        if (!part.isEmpty())
            base += QLatin1Char('/') + part;
    }
    return QDir::cleanPath(base);
}

QString deletedListsDirectory()
{
    return stateDirectory() + QStringLiteral("/deleted");
}

QString recoveryDirectory()
{
    return stateDirectory() + QStringLiteral("/recovery");
}

QString historyDirectory()
{
    return stateDirectory() + QStringLiteral("/history");
}

} // namespace platform
