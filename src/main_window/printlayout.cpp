#include "main_window/printlayout.h"

#include "lists/donemark.h"
#include "platform/fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>

namespace printlayout {

namespace {

// Places in twips; x and y are measured from the origin, the paper corner's is (-700, -400).
constexpr double originLeft = 700;
constexpr double originTop = 400;
constexpr double headerX = 200;
constexpr double headerY = 400;
constexpr double blankLineY = 1000;

/** The printer's pen as a list printer moves it: a current x and y, in device pixels. */
class PagePen
{
public:
    PagePen(QPainter &painter, QPrinter &printer)
        : m_painter(painter)
        , m_printer(printer)
        , m_xScale(printer.logicalDpiX() / 1440.0)
        , m_yScale(printer.logicalDpiY() / 1440.0)
    {
        // The painter starts at the printable area's corner unless the printer has none.
        const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
        const QPointF paintCorner = printer.fullPage() ? QPointF() : printable.topLeft();
        const QPointF origin(originLeft * m_xScale, originTop * m_yScale);
        painter.translate(origin - paintCorner);
        m_printable = printable.translated(-origin);
    }

    void setX(double twips) { m_x = twips * m_xScale; }
    void setY(double twips) { m_y = twips * m_yScale; }

    /** Prints text from the current place and ends the line; a new line starts at x 0. */
    bool printLine(const QString &text)
    {
        const QFont font = m_painter.font();
        const qreal lineHeight = QFontMetricsF(font, &m_printer).lineSpacing();
        QTextLayout layout(text, font, &m_printer);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool fits = true;
        int drawn = 0;
        for (QTextLine line = layout.createLine(); fits && line.isValid();
             line = layout.createLine()) {
            line.setLineWidth(std::max<qreal>(m_printable.right() - m_x, 1));
            line.setPosition({});
            fits = fit(lineHeight);
            if (fits) {
                line.draw(&m_painter, {m_x, m_y});
                m_x = 0;
                m_y += lineHeight;
                ++drawn;
            }
        }
        layout.endLayout();
        if (fits && drawn == 0) { // an empty line still takes its height
            fits = fit(lineHeight);
            m_y += lineHeight;
        }
        m_x = 0;
        return fits;
    }

private:
    // Starts a new page when a line of this height would run past the printable bottom.
    bool fit(qreal lineHeight)
    {
        const qreal top = std::max<qreal>(0, m_printable.top());
        if (m_y + lineHeight <= m_printable.bottom() || m_y <= top)
            return true;
        if (!m_printer.newPage())
            return false;
        m_y = top;
        return true;
    }

    QPainter &m_painter;
    QPrinter &m_printer;
    const double m_xScale;
    const double m_yScale;
    QRectF m_printable; // in origin coordinates
    qreal m_x = 0;
    qreal m_y = 0;
};

} // namespace

bool printList(QPrinter &printer, const QString &header, const QString &listText)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    PagePen pen(painter, printer);
    pen.setY(headerY);
    pen.setX(headerX);
    bool printed = pen.printLine(header);
    pen.setY(blankLineY);
    printed = printed && pen.printLine(QStringLiteral(" "));
    const QFont font = platform::designFont("MS Sans Serif", 8, false);
    QFont struckThrough = font;
    struckThrough.setStrikeOut(true);
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = listText.split(lineEnd);
    for (const QString &line : lines) {
        if (!printed)
            break;
        painter.setFont(lists::isDoneItem(line) ? struckThrough : font);
        printed = pen.printLine(line);
    }
    if (!printed)
        printer.abort();
    return painter.end() && printed;
}

} // namespace printlayout
