#include "main_window/picturebutton.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QSvgRenderer>

PictureButton::PictureButton(const QString &picture, QWidget *parent)
    : QAbstractButton(parent)
    , m_picture(picture)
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
    return QCursor(Qt::WhatsThisCursor);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer renderer(m_picture);
    if (renderer.isValid()) {
        renderer.render(&painter, QRectF(rect()));
    } else {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
