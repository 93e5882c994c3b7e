#include "platform/desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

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

} // namespace platform
