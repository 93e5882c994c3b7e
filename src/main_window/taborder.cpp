/*
 * Links a window's direct children for Tab by where they lie: their geometry is sorted into rows
 * of indexes, and each neighbouring pair is then chained.
 */
#include "main_window/taborder.h"

#include <QWidget>

#include <algorithm>
#include <numeric>

namespace taborder {

QList<int> readingOrder(const QList<QRect> &boxes)
{
    QList<int> byTop(boxes.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    std::stable_sort(byTop.begin(), byTop.end(), [&boxes](int a, int b) {
        return std::pair(boxes[a].top(), boxes[a].left())
               < std::pair(boxes[b].top(), boxes[b].left());
    });
    QList<int> order;
    order.reserve(boxes.size());
    for (qsizetype first = 0; first < byTop.size();) {
        // The topmost box alone sets the limit, so a row cannot creep downwards as boxes join:
        // with top 10 and height 21 the middle is 20, so a top of 19 joins and 20 starts the next
        // row.
        const int middle = boxes[byTop[first]].center().y();
        qsizetype end = first + 1;
        while (end < byTop.size() && boxes[byTop[end]].top() < middle)
            ++end;
        QList<int> row = byTop.mid(first, end - first);
        std::stable_sort(row.begin(), row.end(),
                         [&boxes](int a, int b) { return boxes[a].left() < boxes[b].left(); });
        order.append(row);
        first = end;
    }
    return order;
}

void orderByRows(QWidget *window)
{
    // Filled in step with boxes, since the order's indexes serve both.
    QList<QWidget *> reachable;
    QList<QRect> boxes;
    for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->focusPolicy() & Qt::TabFocus) {
            reachable.append(child);
            boxes.append(child->geometry());
        }
    }
    const QList<int> order = readingOrder(boxes);
    // Pairs are linked from the front, each continuing the chain the last one made; fewer than two
    // widgets make none.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(reachable[order[i - 1]], reachable[order[i]]);
}

} // namespace taborder
