/*
 * Answers questions about the desktop through Qt: folder, locale and screen rectangles. The screen
 * functions need the QGuiApplication to exist and read the screens afresh at each call.
 */
#include "platform/desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

namespace platform {

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QLocale systemLocale()
{
    return QLocale::system();
}

QRect desktopGeometry()
{
    // A null rectangle united with another gives that other, so the first screen sets the start;
    // without screens it stays null.
    QRect desktop;
    for (const QScreen *screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    return desktop;
}

bool onSomeScreen(const QRect &frame)
{
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(frame))
            return true;
    }
    return false;
}

QRect screenGeometryOf(const QWidget *window)
{
    const QScreen *screen = window ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

} // namespace platform
