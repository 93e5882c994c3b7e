#include "main_window/accessibility.h"

#include "main_window/picturebutton.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>

namespace accessibility {

namespace {

// The context of these texts in the translation files.
class Accessibility
{
    Q_DECLARE_TR_FUNCTIONS(Accessibility)
};

// Set only where they change: each setting tells screen readers of a change, and a burst of
// them for controls that did not change drowns the one that did.
void setName(QWidget *widget, const QString &name)
{
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
}

void setDescription(QWidget *widget, const QString &description)
{
    if (widget->accessibleDescription() != description)
        widget->setAccessibleDescription(description);
}

void setTip(QWidget *widget, const QString &tip)
{
    if (widget->toolTip() != tip)
        widget->setToolTip(tip);
}

// The desktop's standard keys of the buttons that have one.
QKeySequence standardKey(const QWidget *button)
{
    const QString name = button->objectName();
    if (name == QLatin1String("Command4"))
        return QKeySequence(Qt::CTRL | Qt::Key_Q);
    if (name == QLatin1String("Command10"))
        return QKeySequence(Qt::CTRL | Qt::Key_N);
    if (name == QLatin1String("Command9"))
        return QKeySequence(Qt::CTRL | Qt::Key_P);
    if (name == QLatin1String("Command6"))
        return QKeySequence(Qt::Key_F1);
    return {};
}

QString withoutMnemonic(const QString &caption)
{
    QString text = caption;
    return text.remove(u'&');
}

// "Print (Ctrl+P)": the standard key where there is one, else the caption's access key.
QString toolTip(const QString &name, const QKeySequence &keys)
{
    if (keys.isEmpty())
        return name;
    //: A button's tooltip: %1 is its name, %2 its keys, e.g. "Exit (Ctrl+Q)".
    return Accessibility::tr("%1 (%2)").arg(name, keys.toString(QKeySequence::NativeText));
}

// Where a caption is terse, the spoken name says what the button does; the caption stays.
QString spokenNameOf(const QPushButton *button)
{
    const QString name = button->objectName();
    if (name == QLatin1String("Command2")) {
        //: The spoken name of the button captioned "Del".
        //: pt_BR: Remover o texto selecionado
        return Accessibility::tr("Remove the selected text");
    }
    if (name == QLatin1String("Command7")) {
        //: The spoken name of the language button: the language a press switches to.
        //: pt_BR: Mudar para o inglês
        return Accessibility::tr("Switch to Portuguese");
    }
    return withoutMnemonic(button->text());
}

// A captioned button is spoken as its caption reads, less the access key's mark.
void nameByCaption(QPushButton *button)
{
    const QString name = spokenNameOf(button);
    setName(button, name);
    QKeySequence keys = standardKey(button);
    if (keys.isEmpty())
        keys = QKeySequence::mnemonic(button->text());
    setTip(button, toolTip(name, keys));
}

// A picture button is spoken by what its picture stands for. One without a standard key
// answers to the access key its translated name marks, as a captioned button does.
void namePicture(PictureButton *button, const QString &markedName)
{
    const QString name = withoutMnemonic(markedName);
    setName(button, name);
    QKeySequence keys = standardKey(button);
    if (keys.isEmpty()) {
        keys = QKeySequence::mnemonic(markedName);
        button->setShortcut(keys);
    }
    setTip(button, toolTip(name, keys));
}

} // namespace

void nameControls(QWidget &window)
{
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
    setName(control("List1"), Accessibility::tr("Lists"));
    setName(control("Text3"), Accessibility::tr("List text"));
    for (const char *captioned :
         {"Command1", "Command2", "Command7", "Command8", "Command9", "Command10"})
        nameByCaption(button(captioned));
    //: The help button, a picture of a question mark.
    namePicture(picture("Command6"), Accessibility::tr("Help"));
    //: The about button, a picture of the maker's signature; the letter after & is its key.
    namePicture(picture("Command5"), Accessibility::tr("A&bout"));
    namePicture(picture("Command4"), Accessibility::tr("Exit"));
    //: The button that clears the whole list, a picture of a toilet; the letter after & is
    //: its key.
    namePicture(picture("Command3"), Accessibility::tr("C&lear"));
    for (QLabel *caption : {label("Label1"), label("Label2")})
        setName(caption, withoutMnemonic(caption->text()).trimmed());
    // The item box is spoken by its caption, the label that leads into it.
    setName(control("Text1"), label("Label1")->accessibleName());
    // Labels whose text is what they say (the counter, the clock, the help page, the link)
    // keep it as their name; the description says what the text is.
    setDescription(label("Label4"), Accessibility::tr("Number of tasks"));
    setDescription(label("Label3"), Accessibility::tr("Date and time"));
    setDescription(label("Label5"), Accessibility::tr("Help page"));
    setDescription(label("Label6"), Accessibility::tr("Maker's web site"));
    // The notice's text, when there is one, is its name.
    //: pt_BR: O que aconteceu com a lista
    const QString noticeSays = Accessibility::tr("What happened to the list");
    if (QLabel *notice = label("Notice"))
        setDescription(notice, noticeSays);
    QList<QFrame *> decorations
        = window.findChildren<QFrame *>(QStringLiteral("Line1"), Qt::FindDirectChildrenOnly);
    decorations.append(window.findChild<QFrame *>(QStringLiteral("Shape1")));
    for (QFrame *decoration : decorations)
        setName(decoration, Accessibility::tr("Decoration"));
}

} // namespace accessibility
