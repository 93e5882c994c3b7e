/*
 * Lays a short text over the bottom of the list box's viewport and hides it when a single-shot
 * timer runs out. The constructor prepares colours, timer and event filter once; say() then sets
 * the text, places the label, shows it and restarts the timer, while resize events of the list box
 * place it again.
 */
#include "main_window/listnotice.h"

#include "platform/contrast.h"

#include <QAccessible>
#include <QEvent>
#include <QPlainTextEdit>

ListNotice::ListNotice(QPlainTextEdit *listBox)
    : QLabel(listBox)
    , m_listBox(listBox)
{
    setObjectName(QStringLiteral("ListNotice"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setWordWrap(true);
    setFrameShape(QFrame::Box);
    setMargin(3);
    setAutoFillBackground(true);
    QPalette colours = palette();
    const QColor ground = colours.color(QPalette::ToolTipBase);
    colours.setColor(QPalette::Window, ground);
    colours.setColor(QPalette::WindowText,
                     platform::legibleOn(colours.color(QPalette::ToolTipText), ground,
                                         platform::comfortableContrast));
    setPalette(colours);
    hide();
    m_timer.setSingleShot(true);
    m_timer.setInterval(shownMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    m_listBox->installEventFilter(this);
}

void ListNotice::say(const QString &text)
{
    setText(text);
    setAccessibleName(text);
    place();
    show();
    raise();
    // Starting a running timer begins its interval again, so a second word gets its full time too.
    m_timer.start();
    // Heard where the focus is, without moving it.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void ListNotice::place()
{
    const QRect inside = m_listBox->viewport()->geometry();
    const int width = inside.width();
    const int height = heightForWidth(width);
    // QRect::bottom() is the last row inside, hence the + 1: with rows 0 to 199 and a height of
    // 20, the label takes rows 180 to 199.
    setGeometry(inside.left(), inside.bottom() + 1 - height, width, height);
}

bool ListNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_listBox && event->type() == QEvent::Resize && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}
