/*
 * Keeps one single-shot timer that key, click, focus and input-method events start over. When it
 * runs out the flash time becomes 0, and the next such event puts back the value read at
 * construction.
 */
#include "platform/caretblink.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>

namespace platform {

CaretBlinkTimeout::CaretBlinkTimeout(std::chrono::milliseconds after)
    : m_flashTime(QGuiApplication::styleHints()->cursorFlashTime())
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    m_timer.setInterval(after);
    // A flash time of 0 leaves the caret shown, and a blinking one stops at once.
    connect(&m_timer, &QTimer::timeout, this, [] { QApplication::setCursorFlashTime(0); });
    m_timer.start();
    // On the application object the filter sees the events of all its objects, so a QApplication
    // must exist before this is built.
    qApp->installEventFilter(this);
}

CaretBlinkTimeout::~CaretBlinkTimeout()
{
    QApplication::setCursorFlashTime(m_flashTime);
}

bool CaretBlinkTimeout::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
    case QEvent::InputMethod:
        if (QApplication::cursorFlashTime() != m_flashTime)
            QApplication::setCursorFlashTime(m_flashTime);
        m_timer.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
