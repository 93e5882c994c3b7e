#include "main_window/notice.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>

Notice::Notice(QPlainTextEdit *over)
    : QLabel(over->parentWidget())
    , m_over(over)
{
    setObjectName(QStringLiteral("Notice"));
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(true);
    // The window's own ground and text, whatever the theme, framed to stand apart.
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);
    setMargin(4);
    setTextFormat(Qt::PlainText);
    hide();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Notice::dismiss);
    m_over->installEventFilter(this);
    // Gone a moment later, never while the box is still changing its text.
    connect(m_over->document(), &QTextDocument::contentsChanged, this, [this] {
        if (m_fresh || !m_timer.isActive())
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_fresh)
                    dismiss();
            },
            Qt::QueuedConnection);
    });
}

void Notice::showFor(const QString &text, int milliseconds)
{
    // Screen readers speak a notification as it comes into view: each news comes anew.
    withdraw();
    setText(text);
    setAccessibleName(text);
    m_timer.start(milliseconds);
    m_fresh = true;
    QTimer::singleShot(0, this, [this] { m_fresh = false; });
    if (!m_over->isHidden())
        reveal();
}

void Notice::reveal()
{
    if (isHidden())
        m_whole = m_over->geometry();
    const int height = heightForWidth(m_whole.width());
    QScrollBar *scroll = m_over->verticalScrollBar();
    const bool atEnd = scroll->value() == scroll->maximum();
    {
        const QScopedValueRollback placing(m_placing, true);
        m_over->setGeometry(m_whole.adjusted(0, 0, 0, -height));
    }
    // The lines the user was reading at the end stay in view above it.
    if (atEnd)
        scroll->setValue(scroll->maximum());
    setGeometry(m_whole.left(), m_whole.bottom() - height + 1, m_whole.width(), height);
    show();
    raise();
}

void Notice::withdraw()
{
    if (isHidden())
        return;
    hide();
    const QScopedValueRollback placing(m_placing, true);
    m_over->setGeometry(m_whole);
}

void Notice::dismiss()
{
    m_timer.stop();
    withdraw();
}

void Notice::mousePressEvent(QMouseEvent *event)
{
    dismiss();
    event->accept();
}

bool Notice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_over)
        return QLabel::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Hide:
        // Under the help page: it waits for the list to come back.
        if (!m_placing)
            withdraw();
        break;
    case QEvent::Show:
        if (m_timer.isActive() && isHidden())
            reveal();
        break;
    default:
        break;
    }
    return QLabel::eventFilter(watched, event);
}
