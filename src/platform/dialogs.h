#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace platform {

/**
 * Modal boxes that ask the user something. Tests answer them from a script. Every question
 * is pure virtual, so that a wrapper cannot leave one answered by a default it never shows.
 */
class Dialogs
{
public:
    enum class Style {
        Error,            // error icon, OK
        Exclamation,      // exclamation icon, OK
        Question,         // question icon, Yes, No and Cancel
        YesNoError,       // error icon, Yes and No
        YesNoExclamation, // exclamation icon, Yes and No
    };
    enum class Answer { Ok, Yes, No, Cancel };
    /** The captions of the standard buttons, in the language the window shows. */
    struct ButtonTexts
    {
        QString ok = QStringLiteral("OK");
        QString yes = QStringLiteral("&Yes");
        QString no = QStringLiteral("&No");
        QString cancel = QStringLiteral("Cancel");
    };

    virtual ~Dialogs() = default;

    /**
     * Shows text and returns the button pressed; an empty title shows the application title.
     * Enter presses defaultButton where given (No, so that a stray Enter destroys nothing).
     */
    virtual Answer message(QWidget *parent, const QString &text, Style style,
                           const QString &title = {}, std::optional<Answer> defaultButton = {})
        = 0;
    /** Returns the text typed, or an empty text when the user cancels. */
    virtual QString input(QWidget *parent, const QString &prompt, const QString &defaultText,
                          const QString &title = {})
        = 0;
    /** Asks where to save a file; an empty result means the user cancelled. */
    virtual QString saveFileName(QWidget *parent, const QString &caption,
                                 const QString &suggestedPath, const QString &filter)
        = 0;
    /** The standard buttons carry these captions from now on. */
    virtual void setButtonTexts(const ButtonTexts &texts) = 0;
    /** Asks for a folder, starting at startFolder; an empty result means the user cancelled. */
    virtual QString existingFolder(QWidget *parent, const QString &caption,
                                   const QString &startFolder)
        = 0;
    /**
     * Asks the user to choose one of the items, the first one offered; its index, or nothing
     * when the user cancels.
     */
    virtual std::optional<int> chooseItem(QWidget *parent, const QString &title,
                                          const QString &prompt, const QStringList &items)
        = 0;
};

class QtDialogs final : public Dialogs
{
public:
    Answer message(QWidget *parent, const QString &text, Style style, const QString &title = {},
                   std::optional<Answer> defaultButton = {}) override;
    QString input(QWidget *parent, const QString &prompt, const QString &defaultText,
                  const QString &title = {}) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &suggestedPath,
                         const QString &filter) override;
    void setButtonTexts(const ButtonTexts &texts) override { m_buttons = texts; }
    QString existingFolder(QWidget *parent, const QString &caption,
                           const QString &startFolder) override;
    std::optional<int> chooseItem(QWidget *parent, const QString &title, const QString &prompt,
                                  const QStringList &items) override;

private:
    ButtonTexts m_buttons;
};

} // namespace platform
