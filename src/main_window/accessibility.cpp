#include "main_window/accessibility.h"

#include "main_window/form1.h"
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

void nameControls(Form1 &form, bool portuguese)
{
    const bool pt = portuguese;
    name(form.List1, pick(pt, "Lists", "Listas"));
    name(form.Text3, pick(pt, "List text", "Texto da lista"));
    name(form.Text1, pick(pt, "New item", "Novo ítem"));
    name(form.Command1, pick(pt, "Add", "Adiciona"));
    name(form.Command2, pick(pt, "Remove", "Remove"));
    for (QPushButton *button : {form.Command7, form.Command8, form.Command9, form.Command10})
        nameByCaption(button);
    namePicture(form.Command6, pick(pt, "Help", "Ajuda"));
    namePicture(form.Command5, pick(pt, "About", "Sobre"));
    namePicture(form.Command4, pick(pt, "Exit", "Sair"));
    namePicture(form.Command3, pick(pt, "Clear", "Limpar"));
    for (QLabel *caption : {form.Label1, form.Label2})
        caption->setAccessibleName(caption->text().trimmed());
    describe(form.Label4, pick(pt, "Number of tasks", "Número de tarefas"));
    describe(form.Label3, pick(pt, "Date and time", "Data e hora"));
    describe(form.Label5, pick(pt, "Help page", "Página de ajuda"));
    describe(form.Label6, pick(pt, "Maker's web site", "Site do fabricante"));
    for (QFrame *decoration : {form.Shape1, form.Line1[0], form.Line1[1]})
        name(decoration, pick(pt, "Decoration", "Decoração"));
}

} // namespace accessibility
