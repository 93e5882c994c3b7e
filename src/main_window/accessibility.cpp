#include "main_window/accessibility.h"

#include "main_window/picturebutton.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace accessibility {

namespace {

QString pick(bool portuguese, const char *english, const char *inPortuguese)
{
    return QString::fromUtf8(portuguese ? inPortuguese : english);
}

void name(QWidget *widget, const QString &text)
{
    widget->setAccessibleName(text);
}

// A button is named by its caption, less the mnemonic mark.
void nameByCaption(QPushButton *button)
{
    button->setAccessibleName(button->text().remove(u'&'));
}

void namePicture(PictureButton *button, const QString &text)
{
    name(button, text);
    button->setToolTip(text);
}

// Labels whose text is what they say (the counter, the clock, the link, the help page) keep
// their text as the name; the description says what the text is.
void describe(QLabel *label, const QString &text)
{
    label->setAccessibleDescription(text);
}

} // namespace

void nameControls(QWidget &window, bool portuguese)
{
    const bool pt = portuguese;
    const auto control = [&window](const char *designName) {
        return window.findChild<QWidget *>(QLatin1String(designName));
    };
    const auto button = [&window](const char *designName) {
        return window.findChild<QPushButton *>(QLatin1String(designName));
    };
    const auto picture = [&window](const char *designName) {
        return window.findChild<PictureButton *>(QLatin1String(designName));
    };
    const auto label = [&window](const char *designName) {
        return window.findChild<QLabel *>(QLatin1String(designName));
    };
    name(control("List1"), pick(pt, "Lists", "Listas"));
    name(control("Text3"), pick(pt, "List text", "Texto da lista"));
    name(control("Text1"), pick(pt, "New item", "Novo ítem"));
    name(control("Command1"), pick(pt, "Add", "Adiciona"));
    name(control("Command2"), pick(pt, "Remove", "Remove"));
    for (const char *captioned : {"Command7", "Command8", "Command9", "Command10"})
        nameByCaption(button(captioned));
    namePicture(picture("Command6"), pick(pt, "Help", "Ajuda"));
    namePicture(picture("Command5"), pick(pt, "About", "Sobre"));
    namePicture(picture("Command4"), pick(pt, "Exit", "Sair"));
    namePicture(picture("Command3"), pick(pt, "Clear", "Limpar"));
    for (QLabel *caption : {label("Label1"), label("Label2")})
        caption->setAccessibleName(caption->text().trimmed());
    describe(label("Label4"), pick(pt, "Number of tasks", "Número de tarefas"));
    describe(label("Label3"), pick(pt, "Date and time", "Data e hora"));
    describe(label("Label5"), pick(pt, "Help page", "Página de ajuda"));
    describe(label("Label6"), pick(pt, "Maker's web site", "Site do fabricante"));
    QList<QFrame *> decorations
        = window.findChildren<QFrame *>(QStringLiteral("Line1"), Qt::FindDirectChildrenOnly);
    decorations.append(window.findChild<QFrame *>(QStringLiteral("Shape1")));
    for (QFrame *decoration : decorations)
        name(decoration, pick(pt, "Decoration", "Decoração"));
}

} // namespace accessibility
