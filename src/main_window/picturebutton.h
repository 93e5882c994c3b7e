#pragma once

#include <QAbstractButton>
#include <QCursor>
#include <QSvgRenderer>

/** An image that takes the click, as the window's picture buttons are. */
class PictureButton : public QAbstractButton
{
    Q_OBJECT

public:
    PictureButton(const QString &picture, QWidget *parent = nullptr);

    QString picture() const { return m_picture; }
    QSize sizeHint() const override;

    /** The cursor of the help button: a figure pointing with a stick. */
    static QCursor pointerCursor();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_picture;
    QSvgRenderer m_renderer;
};
