#pragma once

#include <QString>

namespace platform {

/** The application's title and version as the build carries them. */
struct AppInfo
{
    static QString title();
    static int major();
    static int minor();
    static int revision();
};

} // namespace platform
