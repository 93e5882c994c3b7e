/*
 * Creates and places the controls of the working window, then switches their state and captions.
 * build() must run first, and once: until then the control pointers are null, and the other three
 * methods use them unchecked. The controls are children of the form, so Qt deletes them with it.
 * setEditingEnabled() leaves the lock in Text1's read-only state, which holdList() reads to know
 * what to give back after a hold. showCaptions() replaces the Portuguese captions that build()
 * starts with.
 */
#include "main_window/formcontrols.h"

#include "about/linklabel.h"
#include "about/links.h"
#include "main_window/catalogue/catalogueaccess.h"
#include "main_window/itembox.h"
#include "main_window/language.h"
#include "main_window/listbox/itemcommands.h"
#include "main_window/listbox/paragraphlayout.h"
#include "main_window/picturebutton.h"
#include "main_window/taborder.h"
#include "main_window/themecolours.h"
#include "platform/appicon.h"
#include "platform/contrast.h"
#include "platform/fonts.h"
#include "platform/twips.h"

#include "buildinfo.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <utility>

using platform::designFont;
using platform::twipsRect;
using platform::twipsToPixels;

namespace {

// The designed client size of the window, in twips.
constexpr int clientWidth = 7680;
constexpr int clientHeight = 5415;

const QColor white(0xFF, 0xFF, 0xFF);
const QColor helpBackground(0x66, 0x99, 0xCC);

QFont sansSerif(bool bold = true)
{
    return designFont("MS Sans Serif", 8.25, bold);
}

QFont verdana(double points = 8.25, bool bold = false)
{
    return designFont("Verdana", points, bold);
}

// An invalid colour, written {} by the callers, leaves that part of the palette alone: Label3 gets
// only a text colour, the decoration lines only a background. Both roles of each pair are set
// because text boxes draw with Base and Text, labels and frames with Window and WindowText.
void setColours(QWidget *widget, const QColor &background, const QColor &text)
{
    QPalette palette = widget->palette();
    if (background.isValid()) {
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Window, background);
        // Without this a plain child widget lets its parent show through and the new background is
        // not seen.
        widget->setAutoFillBackground(true);
    }
    if (text.isValid()) {
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::WindowText, text);
    }
    widget->setPalette(palette);
}

QLabel *captionLabel(QWidget *parent, int left, int top, const QFont &font, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->move(twipsToPixels(left), twipsToPixels(top));
    // Measured after the font is set, since the size follows from the text in that font.
    label->adjustSize();
    return label;
}

QPushButton *button(QWidget *parent, const QRect &place, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setGeometry(place);
    b->setFont(sansSerif());
    return b;
}

} // namespace

void FormControls::build(QWidget *form)
{
    form->setWindowTitle(QStringLiteral("Molvane"));
    form->setWindowIcon(platform::applicationIcon());
    form->setFixedSize(twipsToPixels(clientWidth), twipsToPixels(clientHeight));

    List1 = new QListWidget(form);
    List1->setGeometry(twipsRect(5010, 15, 2610, 2010));
    themecolours::makeHighlightReadable(List1);
    catalogueaccess::exposeCatalogue(List1);

    // Not made through button(), so it keeps the font it gets from the form.
    Command10 = new QPushButton(QStringLiteral("Nova Lista"), form);
    Command10->setGeometry(twipsRect(6450, 2040, 1185, 285));

    Command9 = button(form, twipsRect(1365, 5055, 1290, 330), QStringLiteral("&Imprimir"));
    Command8 = button(form, twipsRect(60, 5055, 1290, 330), QStringLiteral("Re&cuperar"));
    Command7 = button(form, twipsRect(2670, 5055, 1290, 330), QStringLiteral("&English"));

    // The help page lies under the list text; hiding the text uncovers it.
    Label5 = new QLabel(QStringLiteral("Label5"), form);
    Label5->setGeometry(twipsRect(60, 270, 4845, 4755));
    Label5->setFont(verdana());
    Label5->setFrameShape(QFrame::Box);
    // The HelpPage constructor moves this text to the top, to leave room for the keys.
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setWordWrap(true);
    // HelpPage::placeKeys() reads this margin and the frame width back to place the keys inside
    // them.
    Label5->setMargin(twipsToPixels(60));
    // The page keeps its white text; its blue darkens as far as the text needs to be read.
    setColours(Label5, platform::legibleOn(helpBackground, white, platform::comfortableContrast),
               white);

    Text3 = new QPlainTextEdit(form);
    ParagraphLayout::install(Text3);
    // Same left, top and height as Label5 and 15 twips wider (4860 against 4845), so the list text
    // covers the whole page.
    Text3->setGeometry(twipsRect(60, 270, 4860, 4755));
    Text3->setFont(verdana());
    Text3->setReadOnly(true);
    // Set after setReadOnly(), which puts in interaction flags of its own. The keyboard flag lets
    // the text be selected without a mouse.
    Text3->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Always there, so the lines do not wrap anew when a growing list first needs to scroll.
    Text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text3->setUndoRedoEnabled(false);
    // Opaque, so the help page under it is not painted while it is covered.
    Text3->setAutoFillBackground(true);
    catalogueaccess::exposeTextBox(Text3);

    Text1 = new ItemBox(ItemCommands::maxItemLength, form);
    Text1->setGeometry(twipsRect(5010, 2340, 2610, 1140));
    // Tab moves to the next control instead of being typed into the item.
    Text1->setTabChangesFocus(true);
    themecolours::setBlueOnBox(Text1);
    catalogueaccess::exposeTextBox(Text1);

    Label1 = captionLabel(form, 5010, 3510, verdana(8.25, true), QStringLiteral("ítem"));
    Label1->setBuddy(Text1); // its access key moves into the item box

    // Created before Command1 and Command2, because later siblings lie above earlier ones. The
    // frame runs from 5520 to 7620 and the buttons from 5565 to 7585, so it shows as a border
    // around them.
    Shape1 = new QFrame(form);
    Shape1->setGeometry(twipsRect(5520, 3465, 2100, 435));
    // Black within a line of the 3D highlight, by the palette: a style sheet would build a
    // style of its own for the frame at start.
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setFrameShadow(QFrame::Plain);
    Shape1->setLineWidth(1);
    // A plain frame draws its line in the WindowText colour, so the text colour given here is that
    // of the line.
    setColours(Shape1, Qt::black, form->palette().color(QPalette::Light));

    Command1 = button(form, twipsRect(5565, 3510, 1005, 360), QStringLiteral("&Adiciona"));
    Command2 = button(form, twipsRect(6585, 3510, 1000, 360), QStringLiteral("&Remove"));

    Command6 = new PictureButton(QStringLiteral(":/pictures/help.svg"), form);
    Command6->setGeometry(twipsRect(5085, 3975, 480, 480));
    Command6->setCursor(PictureButton::pointerCursor());
    Command5 = new PictureButton(QStringLiteral(":/pictures/maker.svg"), form);
    Command5->setGeometry(twipsRect(5985, 3975, 480, 480));
    Command4 = new PictureButton(QStringLiteral(":/pictures/exit.svg"), form);
    Command4->setGeometry(twipsRect(6855, 3975, 480, 480));
    Command3 = new PictureButton(QStringLiteral(":/pictures/clear.svg"), form);
    Command3->setGeometry(twipsRect(6885, 4935, 480, 480));

    Label4 = new QLabel(form);
    Label4->setGeometry(twipsRect(4170, 5070, 765, 285));
    Label4->setFont(sansSerif());
    Label4->setFrameShape(QFrame::Box);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    themecolours::setBlueOnBox(Label4);
    catalogueaccess::exposeCounter(Label4);

    Label2 = captionLabel(form, 4995, 5070, verdana(9, true), QStringLiteral("- Tarefas "));

    // The 3D highlight is barely lighter than a light window: where it cannot be read, the
    // same colour made as much darker (or, on a dark theme, lighter) as reading needs.
    const QColor highlight3D = platform::legibleOn(form->palette().color(QPalette::Light),
                                                   form->palette().color(QPalette::Window),
                                                   platform::comfortableContrast);
    // captionLabel() sizes the label to its text, so the 17 blanks set its first size;
    // showCaptions() does not resize it.
    Label3 = captionLabel(form, 60, 30, sansSerif(), QString(17, u' '));
    setColours(Label3, {}, highlight3D);

    auto *link = new LinkLabel(shownAddress(QString::fromUtf8(buildinfo::webAddress)), form);
    link->setFont(sansSerif(false));
    link->move(twipsToPixels(5370), twipsToPixels(4665));
    link->adjustSize();
    link->setAlignment(Qt::AlignCenter);
    setColours(link, {}, highlight3D);
    Label6 = link;

    // Two decoration lines that run off the window's right edge.
    const QColor highlight = form->palette().color(QPalette::Highlight);
    const int lineTops[2] = {4575, 4950};
    const int lineLefts[2] = {4935, 4950};
    for (int i = 0; i < 2; ++i) {
        Line1[i] = new QFrame(form);
        // Both lines share the objectName Line1; this property tells them apart.
        Line1[i]->setProperty("index", i);
        // Five pixels high and starting two above the designed top, so the middle row lies on it.
        // The first line is 7680 - 4935 = 2745 twips wide.
        Line1[i]->setGeometry(twipsToPixels(lineLefts[i]), twipsToPixels(lineTops[i]) - 2,
                              twipsToPixels(clientWidth - lineLefts[i]), 5);
        setColours(Line1[i], highlight, {});
        // The second line, at 4950, crosses Command3, which starts at 4935; lowered, it passes
        // beneath the button.
        Line1[i]->lower();
    }

    // Each tick is aimed at the next whole minute, when the text changes (a coarse timer might
    // fire before it).
    Timer1 = new QTimer(form);
    // Being single-shot, it must be started again after each tick; nothing here starts it.
    Timer1->setSingleShot(true);
    Timer1->setTimerType(Qt::PreciseTimer);

    // The designer names, by which the controls are found.
    const std::pair<QObject *, const char *> names[]
        = {{List1, "List1"},       {Command10, "Command10"}, {Command9, "Command9"},
           {Command8, "Command8"}, {Command7, "Command7"},   {Label5, "Label5"},
           {Text3, "Text3"},       {Text1, "Text1"},         {Label1, "Label1"},
           {Shape1, "Shape1"},     {Command1, "Command1"},   {Command2, "Command2"},
           {Command6, "Command6"}, {Command5, "Command5"},   {Command4, "Command4"},
           {Command3, "Command3"}, {Label4, "Label4"},       {Label2, "Label2"},
           {Label3, "Label3"},     {Label6, "Label6"},       {Line1[0], "Line1"},
           {Line1[1], "Line1"},    {Timer1, "Timer1"}};
    // Only what the table lists is named, so a new control needs a row there.
    for (const auto &[object, name] : names)
        object->setObjectName(QLatin1String(name));

    // Comes last, when every control exists and has its place.
    taborder::orderByRows(form);
}

// The item box is made read-only, not disabled, so its text can still be selected; its colours are
// changed by hand to show the lock.
void FormControls::setEditingEnabled(bool enabled)
{
    Command1->setEnabled(enabled);
    Command2->setEnabled(enabled);
    Command3->setVisible(enabled);
    Text1->setReadOnly(!enabled);
    if (enabled)
        themecolours::setBlueOnBox(Text1);
    else
        themecolours::setLockedBox(Text1);
}

// Text1 is only read here, so a hold never alters the lock. Releasing a locked list (held false,
// read-only true) gives editing false: Add, Remove and Clear stay off, while the catalogue,
// Recover and New List come back.
void FormControls::holdList(bool held)
{
    const bool editing = !held && !Text1->isReadOnly();
    Command1->setEnabled(editing);
    Command2->setEnabled(editing);
    Command3->setVisible(editing);
    List1->setEnabled(!held);
    Command8->setEnabled(!held);
    Command10->setEnabled(!held);
}

void FormControls::showCaptions(const language::Captions &captions)
{
    // Setting a button's text also replaces its access key with the one marked by & in the new
    // caption.
    Command1->setText(captions.add);
    Command2->setText(captions.remove);
    Command9->setText(captions.print);
    Command8->setText(captions.recover);
    Label1->setText(captions.item);
    // Labels are sized to their text and must be measured again; the buttons keep their designed
    // size whatever the caption.
    Label1->adjustSize();
    Label2->setText(captions.tasks);
    Label2->adjustSize();
    // The form is not kept, so it is reached through a label. window() gives the top-level widget,
    // which is the form only while it is not embedded in another.
    Label1->window()->setWindowTitle(captions.window);
    Command7->setText(captions.toggle);
    Command10->setText(captions.newList);
}
