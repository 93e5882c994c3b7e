/*
 * Puts each question to the user in a modal Qt box and turns the outcome into a plain value. The
 * message, text and item boxes are built on the stack for each call, filled in, run with exec()
 * and read afterwards, while the file and folder questions go straight to Qt's static dialogs. The
 * only state kept between calls is the set of button captions, so a change of language shows from
 * the next box on.
 */
#include "platform/dialogs.h"

#include "app/appinfo.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

QString titleOr(const QString &title)
{
    return title.isEmpty() ? AppInfo::title() : title;
}

} // namespace

Dialogs::Answer QtDialogs::message(QWidget *parent, const QString &text, Style style,
                                   const QString &title, std::optional<Answer> defaultButton)
{
    QMessageBox box(parent);
    box.setWindowTitle(titleOr(title));
    box.setText(text);
    switch (style) {
    case Style::Error:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Style::Exclamation:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Style::Question:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case Style::YesNoError:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter falls on No here unless the caller names another default, which is applied further
        // down and wins.
        box.setDefaultButton(QMessageBox::No);
        break;
    case Style::YesNoExclamation:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    }
    const std::pair<QMessageBox::StandardButton, const QString *> captions[] = {
        {QMessageBox::Ok, &m_buttons.ok},
        {QMessageBox::Yes, &m_buttons.yes},
        {QMessageBox::No, &m_buttons.no},
        {QMessageBox::Cancel, &m_buttons.cancel},
    };
    // The style must have chosen its buttons by now: button() gives null for one the box lacks,
    // and that caption is skipped.
    for (const auto &[standard, caption] : captions) {
        if (QAbstractButton *button = box.button(standard))
            button->setText(*caption);
    }
    if (defaultButton) {
        // Listed in the order of Answer, whose value is the index: Answer::No is 2 and picks
        // QMessageBox::No. A default the style does not show is ignored.
        const QMessageBox::StandardButton standard[]
            = {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
        if (box.button(standard[int(*defaultButton)]))
            box.setDefaultButton(standard[int(*defaultButton)]);
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        // OK ends up here, as does any result that is none of the three above; for a Question that
        // counts as Cancel, never as consent.
        return style == Style::Question ? Answer::Cancel : Answer::Ok;
    }
}

QString QtDialogs::input(QWidget *parent, const QString &prompt, const QString &defaultText,
                         const QString &title)
{
    QInputDialog box(parent);
    box.setWindowTitle(titleOr(title));
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    box.setOkButtonText(m_buttons.ok);
    box.setCancelButtonText(m_buttons.cancel);
    // Cancelling and accepting an empty field both give an empty text, so a caller cannot tell
    // them apart by isEmpty().
    if (box.exec() != QDialog::Accepted)
        return {};
    return box.textValue();
}

QString QtDialogs::saveFileName(QWidget *parent, const QString &caption,
                                const QString &suggestedPath, const QString &filter)
{
    // The captions in m_buttons and the fallback title are not applied to this dialog.
    return QFileDialog::getSaveFileName(parent, caption, suggestedPath, filter);
}

QString QtDialogs::existingFolder(QWidget *parent, const QString &caption,
                                  const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(parent, caption, startFolder);
}

std::optional<int> QtDialogs::chooseItem(QWidget *parent, const QString &title,
                                         const QString &prompt, const QStringList &items)
{
    if (items.isEmpty())
        return std::nullopt;
    QInputDialog box(parent);
    box.setWindowTitle(titleOr(title));
    box.setLabelText(prompt);
    box.setComboBoxItems(items);
    box.setComboBoxEditable(false);
    box.setOption(QInputDialog::UseListViewForComboBoxItems);
    box.setTextValue(items.first());
    box.setOkButtonText(m_buttons.ok);
    box.setCancelButtonText(m_buttons.cancel);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    // The box yields text, not a position, so the items should differ: with A, B, A, picking the
    // last returns 0.
    const int chosen = int(items.indexOf(box.textValue()));
    return chosen >= 0 ? std::optional<int>(chosen) : std::nullopt;
}

} // namespace platform
