/*
 * Passes on the constants of buildinfo, the title decoded as UTF-8, so callers need not include
 * that header.
 */
#include "platform/appinfo.h"

#include "buildinfo.h"

namespace platform {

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

} // namespace platform
