#include "main_window/printlayout.h"

#include <QPainter>
#include <QPrinter>

namespace printlayout {

bool printList(QPrinter &printer, const QString &header, const QString &listText)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.drawText(0, 0, header);
    painter.drawText(0, 100, listText);
    return painter.end();
}

} // namespace printlayout
