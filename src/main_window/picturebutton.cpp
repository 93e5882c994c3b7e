/*
 * Paints an SVG picture over the whole area of a button, with its own pressed, focused and
 * no-picture looks, and makes a mouse cursor from another picture. The button's renderer is loaded
 * once in the constructor and used again at each paint; the cursor is drawn anew at each call.
 */
#include "main_window/picturebutton.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

PictureButton::PictureButton(const QString &picture, QWidget *parent)
    : QAbstractButton(parent)
    , m_picture(picture)
    , m_renderer(picture)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize PictureButton::sizeHint() const
{
    return QSize(32, 32);
}

QCursor PictureButton::pointerCursor()
{
    // Drawn at the screen's pixel ratio so that it stays sharp on HiDPI screens.
    constexpr int size = 32;
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's pixels are undefined until filled.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/pictures/pointer.svg"));
    if (!renderer.isValid())
        return QCursor(Qt::PointingHandCursor);
    QPainter painter(&pixmap);
    // In logical units: at a ratio of 2 the pixmap has 64 by 64 pixels, yet the picture is still
    // drawn into 32 by 32.
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return QCursor(pixmap, 1, 1); // the tip of the stick
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF target(rect());
    if (isDown())
        target.translate(1, 1);
    if (m_renderer.isValid()) {
        m_renderer.render(&painter, target);
    } else {
        painter.setPen(palette().color(QPalette::WindowText));
        // A one-pixel pen draws an outline one pixel wider and higher than its rectangle, so the
        // rectangle is shrunk to keep the right and bottom edges inside.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (hasFocus()) {
        // Highlight dots on white, so that the frame shows on any picture.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
        const QRect frame = rect().adjusted(0, 0, -1, -1);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(frame);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(frame);
    }
}
