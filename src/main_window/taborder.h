#pragma once

#include <QList>
#include <QRect>

class QWidget;

namespace taborder {

/**
 * The order in which the eye reads boxes, as indexes into `boxes`: by rows from the top, each
 * row from the left. A row is its topmost box and every box whose top lies above that box's
 * middle: a tall box beside a short one, or a picture a little higher than the buttons beside
 * it, reads with them.
 */
QList<int> readingOrder(const QList<QRect> &boxes);

/** Tab moves through the window's direct children that take it, in reading order. */
void orderByRows(QWidget *window);

} // namespace taborder
