/*
 * Hands the build's constants to the program, decoding the texts from UTF-8 into a fresh QString
 * on each call and passing the version numbers through unchanged.
 */
#include "app/appinfo.h"

#include "buildinfo.h"

#include <QCoreApplication>

namespace platform {

QString AppInfo::name()
{
    return QString::fromUtf8(buildinfo::name);
}

QString AppInfo::id()
{
    return QString::fromUtf8(buildinfo::appId);
}

QString AppInfo::maker()
{
    return QString::fromUtf8(buildinfo::maker);
}

QString AppInfo::version()
{
    return QString::fromUtf8(buildinfo::version);
}

QString AppInfo::title()
{
    return QString::fromUtf8(buildinfo::title);
}

int AppInfo::major()
{
    return buildinfo::versionMajor;
}

int AppInfo::minor()
{
    return buildinfo::versionMinor;
}

int AppInfo::revision()
{
    return buildinfo::versionRevision;
}

// The setters are static, so this may run before the application object exists; a QSettings
// constructed without names needs it to have run first.
void nameTheApplication()
{
    QCoreApplication::setApplicationName(AppInfo::name());
    QCoreApplication::setOrganizationName(AppInfo::maker());
    QCoreApplication::setApplicationVersion(AppInfo::version());
}

} // namespace platform
