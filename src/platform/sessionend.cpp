#include "platform/sessionend.h"

#include <QApplication>
#include <QSessionManager>
#include <QWidget>

#include <algorithm>

namespace platform {

Dialogs::Answer UnattendedDialogs::message(QWidget *parent, const QString &text, Style style,
                                           const QString &title,
                                           std::optional<Answer> defaultButton)
{
    if (!m_unattended)
        return m_desktop.message(parent, text, style, title, defaultButton);
    switch (style) {
    case Style::YesNoError:
    case Style::YesNoExclamation:
        return Answer::Yes;
    case Style::Question:
        return Answer::Cancel;
    case Style::Error:
    case Style::Exclamation:
        break;
    }
    return Answer::Ok;
}

QString UnattendedDialogs::input(QWidget *parent, const QString &prompt, const QString &defaultText,
                                 const QString &title)
{
    return m_unattended ? QString() : m_desktop.input(parent, prompt, defaultText, title);
}

QString UnattendedDialogs::saveFileName(QWidget *parent, const QString &caption,
                                        const QString &suggestedPath, const QString &filter)
{
    return m_unattended ? QString()
                        : m_desktop.saveFileName(parent, caption, suggestedPath, filter);
}

SessionEnd::SessionEnd(QWidget &window, UnattendedDialogs &dialogs, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_dialogs(dialogs)
{
    // Qt 6 sends no close event when the session ends; the request must be handled before
    // this signal returns.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &SessionEnd::commitData,
            Qt::DirectConnection);
}

void SessionEnd::endUnattended()
{
    m_dialogs.setUnattended(true);
    m_window.close();
    // Closing the last window ends the program, but not while a box or the about window is
    // open. quit() would ask each of them to close, and a box with no Cancel button refuses.
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (std::any_of(windows.cbegin(), windows.cend(), [](QWidget *w) { return w->isVisible(); }))
        QCoreApplication::exit(0);
}

void SessionEnd::commitData(QSessionManager &manager)
{
    if (!manager.allowsInteraction()) {
        endUnattended();
        return;
    }
    // The user is there: closing may ask whether to quit without a list that cannot be
    // written, and No keeps the session from ending.
    m_window.close();
    const bool stays = m_window.isVisible();
    manager.release();
    if (stays)
        manager.cancel();
}

} // namespace platform
