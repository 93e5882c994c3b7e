#pragma once

#include <QLabel>

/**
 * A label that is a link: Tab reaches it, Enter or Space opens it, and of the mouse buttons
 * only the left one does. Screen readers are told it is a link, with a press action.
 */
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(const QString &text, QWidget *parent = nullptr);

    /** Opens the link, as a click would. */
    void activate() { emit activated(); }

signals:
    void activated();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
