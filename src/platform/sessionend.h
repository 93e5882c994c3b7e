#pragma once

#include "platform/dialogs.h"

#include <QObject>

class QSessionManager;
class QWidget;

namespace platform {

/**
 * The desktop's dialogs until nobody is there to answer; from then on nothing is shown and
 * every question gets the answer that lets the program end without touching a file: Yes to
 * a yes-or-no question (quit without the list that cannot be written), Cancel to any other.
 */
class UnattendedDialogs final : public Dialogs
{
public:
    explicit UnattendedDialogs(Dialogs &desktop)
        : m_desktop(desktop)
    {
    }

    void setUnattended(bool unattended) { m_unattended = unattended; }

    Answer message(QWidget *parent, const QString &text, Style style, const QString &title = {},
                   std::optional<Answer> defaultButton = {}) override;
    QString input(QWidget *parent, const QString &prompt, const QString &defaultText,
                  const QString &title = {}) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &suggestedPath,
                         const QString &filter) override;
    void setButtonTexts(const ButtonTexts &texts) override { m_desktop.setButtonTexts(texts); }
    QString existingFolder(QWidget *parent, const QString &caption,
                           const QString &startFolder) override
    {
        return m_unattended ? QString() : m_desktop.existingFolder(parent, caption, startFolder);
    }
    std::optional<int> chooseItem(QWidget *parent, const QString &title, const QString &prompt,
                                  const QStringList &items) override
    {
        return m_unattended ? std::nullopt : m_desktop.chooseItem(parent, title, prompt, items);
    }

private:
    Dialogs &m_desktop;
    bool m_unattended = false;
};

/**
 * Ends the program the way closing its window does when the session ends: for a signal
 * (connect it to endUnattended) and for the desktop's request to save before logging out.
 */
class SessionEnd final : public QObject
{
    Q_OBJECT

public:
    SessionEnd(QWidget &window, UnattendedDialogs &dialogs, QObject *parent = nullptr);

    /** Closes the window asking nothing and ends; a list that cannot be written stays as
        it is on disk. */
    void endUnattended();

private:
    void commitData(QSessionManager &manager);

    QWidget &m_window;
    UnattendedDialogs &m_dialogs;
};

} // namespace platform
