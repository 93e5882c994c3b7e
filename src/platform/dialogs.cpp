#include "platform/dialogs.h"

#include "platform/appinfo.h"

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

struct ButtonText
{
    QMessageBox::StandardButton button;
    const char *english;
    const char *portuguese;
};

constexpr ButtonText buttonTexts[] = {
    {QMessageBox::Ok, "OK", "OK"},
    {QMessageBox::Yes, "&Yes", "&Sim"},
    {QMessageBox::No, "&No", "&Não"},
    {QMessageBox::Cancel, "Cancel", "Cancelar"},
};

} // namespace

Dialogs::Answer QtDialogs::message(QWidget *parent, const QString &text, Style style,
                                   const QString &title)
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
        box.setDefaultButton(QMessageBox::No);
        break;
    case Style::YesNoExclamation:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    }
    for (const ButtonText &b : buttonTexts) {
        if (QAbstractButton *button = box.button(b.button))
            button->setText(QString::fromUtf8(m_portuguese ? b.portuguese : b.english));
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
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
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(m_portuguese ? QStringLiteral("Cancelar") : QStringLiteral("Cancel"));
    if (box.exec() != QDialog::Accepted)
        return {};
    return box.textValue();
}

QString QtDialogs::saveFileName(QWidget *parent, const QString &caption,
                                const QString &suggestedPath, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, suggestedPath, filter);
}

} // namespace platform
