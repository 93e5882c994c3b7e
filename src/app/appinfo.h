#pragma once

#include <QString>

namespace platform {

/** The application's name, id, maker, title and version as the build carries them. */
struct AppInfo
{
    static QString name();
    static QString id();
    static QString maker();
    static QString version();
    static QString title();
    static int major();
    static int minor();
    static int revision();
};

/** Gives the application these names, by which the settings store is found. */
void nameTheApplication();

} // namespace platform
