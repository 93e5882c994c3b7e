#include "main_window/notice.h"

#include <QAccessible>
#include <QMouseEvent>

Notice::Notice(QWidget *over)
    : QLabel(over->parentWidget())
    , m_over(over)
{
    setObjectName(QStringLiteral("Notice"));
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setFrameShape(QFrame::Box);
    setMargin(4);
    setTextFormat(Qt::PlainText);
    hide();
    m_timer.setSingleShot(true);
    m_timer.setInterval(shownMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
}

void Notice::say(const QString &text)
{
    setText(text);
    setAccessibleName(text);
    place();
    show();
    raise();
    m_timer.start();
    // Screen readers hear it as they hear a changed status line, with no focus moved.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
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
