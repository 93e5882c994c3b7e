#pragma once

#include <QObject>

/** A window's control found by its designer name (its objectName); none ends the test run. */
template <typename T> T *named(const QObject &window, const char *name)
{
    T *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}
