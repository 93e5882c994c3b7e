#include "platform/appicon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace platform {

QIcon applicationIcon()
{
    QSvgRenderer renderer(QStringLiteral(":/pictures/molvane.svg"));
    QIcon icon;
    // The sizes Qt hands an X11 window manager for an icon drawn from an SVG file.
    for (const int side : {16, 32, 64, 128}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, side, side));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace platform
