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

struct Words
{
    const char *lists, *listText, *newItem, *add, *remove, *help, *about, *exit, *clear, *count,
        *clock, *helpPage, *webSite, *decoration;
};

constexpr Words englishWords = {
    "Lists", "List text", "New item", "Add", "Remove", "Help", "About", "Exit", "Clear",
    "Number of tasks", "Date and time", "Help page", "Maker's web site", "Decoration"};
constexpr Words portugueseWords = {
    "Listas", "Texto da lista", "Novo ítem", "Adiciona", "Remove", "Ajuda", "Sobre", "Sair",
    "Limpar", "Número de tarefas", "Data e hora", "Página de ajuda", "Site do fabricante",
    "Decoração"};

void name(QWidget *widget, const char *text)
{
    widget->setAccessibleName(QString::fromUtf8(text));
}

// A button is named by its caption, less the mnemonic mark.
void nameByCaption(QPushButton *button)
{
    button->setAccessibleName(button->text().remove(u'&'));
}

void namePicture(PictureButton *button, const char *text)
{
    name(button, text);
    button->setToolTip(QString::fromUtf8(text));
}

// Labels whose text is what they say (the counter, the clock, the link, the help page) keep
// their text as the name; the description says what the text is.
void describe(QLabel *label, const char *text)
{
    label->setAccessibleDescription(QString::fromUtf8(text));
}

} // namespace

void nameControls(Form1 &form, bool portuguese)
{
    const Words &w = portuguese ? portugueseWords : englishWords;
    name(form.List1, w.lists);
    name(form.Text3, w.listText);
    name(form.Text1, w.newItem);
    name(form.Command1, w.add);
    name(form.Command2, w.remove);
    for (QPushButton *button : {form.Command7, form.Command8, form.Command9, form.Command10})
        nameByCaption(button);
    namePicture(form.Command6, w.help);
    namePicture(form.Command5, w.about);
    namePicture(form.Command4, w.exit);
    namePicture(form.Command3, w.clear);
    for (QLabel *caption : {form.Label1, form.Label2})
        caption->setAccessibleName(caption->text().trimmed());
    describe(form.Label4, w.count);
    describe(form.Label3, w.clock);
    describe(form.Label5, w.helpPage);
    describe(form.Label6, w.webSite);
    for (QFrame *decoration : {form.Shape1, form.Line1[0], form.Line1[1]})
        name(decoration, w.decoration);
}

} // namespace accessibility
