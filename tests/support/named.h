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

/** A part of a control array: its name and its index property. */
template <typename T> T *named(const QObject &window, const char *name, int index)
{
    const QList<T *> parts = window.findChildren<T *>(QLatin1String(name));
    for (T *part : parts) {
        if (part->property("index").toInt() == index)
            return part;
    }
    qFatal("no control named %s(%d)", name, index);
}
