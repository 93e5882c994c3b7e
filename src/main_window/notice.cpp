#include "main_window/notice.h"

#include "platform/contrast.h"

#include <QMouseEvent>

Notice::Notice(QWidget *over)
    : QLabel(over->parentWidget())
    , m_over(over)
{
    setObjectName(QStringLiteral("Notice"));
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(true);
    setAutoFillBackground(true);
    // The tooltip's colours, its text as dark (or light) as reading it needs.
    QPalette colours = palette();
    const QColor ground = colours.color(QPalette::ToolTipBase);
    colours.setColor(QPalette::Window, ground);
    colours.setColor(QPalette::WindowText,
                     platform::legibleOn(colours.color(QPalette::ToolTipText), ground,
                                         platform::comfortableContrast));
    setPalette(colours);
    setFrameShape(QFrame::Box);
    setMargin(4);
    setTextFormat(Qt::PlainText);
    hide();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    m_over->installEventFilter(this);
}

void Notice::showFor(const QString &text, int milliseconds)
{
    // Screen readers speak a notification as it comes into view: each news comes anew.
    hide();
    setText(text);
    setAccessibleName(text);
    place();
    show();
    raise();
    m_timer.start(milliseconds);
}

void Notice::place()
{
    const QRect area = m_over->geometry();
    const int width = area.width() - 24; // clear of the scroll bar
    const int height = heightForWidth(width);
    setGeometry(area.left() + 4, area.bottom() - height - 4, width, height);
}

void Notice::mousePressEvent(QMouseEvent *event)
{
    hide();
    event->accept();
}

bool Notice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_over && event->type() == QEvent::Resize && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}
