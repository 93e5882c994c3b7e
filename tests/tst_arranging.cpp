// Moving, editing and finding lines in the list box, and renaming lists, in the real window.

#include "support/harness.h"
#include "support/names.h"
#include "support/nobody.h"

#include "app/statedirectory.h"
#include "lists/donemark.h"
#include "lists/listname.h"
#include "lists/versionhistory.h"
#include "main_window/language.h"
#include "main_window/listbox/listdocument.h"
#include "platform/contrast.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Lets a ListPlace travel through QVariant, which the columns of the data tables and QFETCH need.
// The macro has to stand outside the namespaces and ahead of its first use.
Q_DECLARE_METATYPE(lists::ListPlace)

using Answer = platform::Dialogs::Answer;
using namespace Qt::StringLiterals;

namespace {

// The box where new items are typed. F2 on a line of the list opens that line here too, so the
// editing tests read and type in the same box as the adding ones.
QPlainTextEdit *itemBox(const Form1 &form)
{
    return named<QPlainTextEdit>(form, "Text1");
}

// Turns a character position in the document into a line and a column, both counted from zero. The
// column counts the item mark as well: in "#  Coffee" the C is at column 3. Places are compared
// rather than positions, since they hold however the lines are grouped into paragraphs.
lists::ListPlace placeOf(const Form1 &form, int position)
{
    return listdocument::placeAt(listBox(form)->document(), position);
}

// The menu runs a loop of its own: `inside` runs in it, then it is closed.
QStringList openMenu(QWidget *target, int key, Qt::KeyboardModifiers modifiers,
                     const std::function<void(QMenu *)> &inside = {})
{
    QStringList offered;
    // The key press below does not return while the menu is open, so a timer has to look for the
    // menu from inside that loop. If no menu opens, the result stays empty and the timer goes with
    // the function.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            // Stopped before anything else, so that an action which runs events of its own cannot
            // bring this handler in a second time.
            watch.stop();
            for (const QAction *action : menu->actions())
                if (!action->isSeparator())
                    offered.append(action->objectName());
            if (inside)
                inside(menu);
            // Closing the menu ends its loop, and only then does the key press return. Without it
            // the test would hang here.
            menu->close();
        }
    });
    // The timer must be running before the key is sent; afterwards there would be no chance to
    // start it.
    watch.start();
    QTest::keyClick(target, Qt::Key(key), modifiers);
    return offered;
}

} // namespace

// A test writes its files, opens the window through a Harness of its own, drives it with keys and
// clicks, then compares the list text, the file or the selection. An item is a line starting with
// "#  ", and a done item one starting with "#  [x] "; expected columns count these marks.
class TestArranging : public QObject
{
    Q_OBJECT

private slots:
    void moves_data();
    void moves();
    void movesNeedAnEditableList();
    void edits_data();
    void edits();
    void editEndsWhenTheListChanges();
    void itemFromOutsideDuringAnEdit();
    void find_data();
    void find();
    void findScrollsTheMatchIntoView();
    void listBoxMenu();
    void rename_data();
    void rename();
    void renameInAReadOnlyFolder();
    void defaultListOffersNoRename();
    void noticeHidesNoLine();
    void editFollowsItsLineThroughAMerge_data();
    void editFollowsItsLineThroughAMerge();
    void selectionFollowsAMerge();
    void renameReachesAnotherWindowAsDeleteAndAdd_data();
    void renameReachesAnotherWindowAsDeleteAndAdd();
    void ctrlDTicksWhatTheSelectionTouches();
    void clickOnAnItemsMarkTicksIt();
    void hideDoneItems();
    void removeDoneItems();
    void hideDoneItemsOfALargeList();
    void commandsWaitForAHidingUnderWay();
    void movesPassHiddenLines_data();
    void movesPassHiddenLines();
    void copyLeavesHiddenLinesOut_data();
    void copyLeavesHiddenLinesOut();
};

// The two places are the ends of the selection: the anchor is where it began, the position where
// the caret is. Equal places mean a caret with nothing selected.
void TestArranging::moves_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("blankItem"); // added at the end before moving, as Add makes it
    QTest::addColumn<lists::ListPlace>("anchor");
    QTest::addColumn<lists::ListPlace>("position");
    QTest::addColumn<QString>("keys"); // u and d: Alt+Up and Alt+Down
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("selected"); // what the selection holds at the end

    const QByteArray abc("#  a\r\n#  b\r\n#  c\r\n");
    QTest::newRow("first line up: nothing") << abc << false << lists::ListPlace{0, 1}
                                            << lists::ListPlace{0, 1} << u"u"_s << abc << QString();
    QTest::newRow("last line down: nothing")
        << abc << false << lists::ListPlace{2, 2} << lists::ListPlace{2, 2} << u"d"_s << abc
        << QString();
    QTest::newRow("the caret's line down")
        << abc << false << lists::ListPlace{0, 1} << lists::ListPlace{0, 1} << u"d"_s
        << QByteArray("#  b\r\n#  a\r\n#  c\r\n") << QString();
    // The first press takes b, c and d past e; the second finds them at the bottom and changes
    // nothing. The selection keeps its columns, from 1 in b to 2 in d, so it holds "  b", all of c
    // and "# ". U+2029 is what selectedText() puts between paragraphs.
    QTest::newRow("three lines selected, down, then down at the bottom")
        << QByteArray("#  a\r\n#  b\r\n#  c\r\n#  d\r\n#  e") << false << lists::ListPlace{1, 1}
        << lists::ListPlace{3, 2} << u"dd"_s
        << QByteArray("#  a\r\n#  e\r\n#  b\r\n#  c\r\n#  d\r\n") << u"  b\u2029#  c\u2029# "_s;
    // The anchor is at column 4 and the caret at column 1, a selection made backwards. It has to
    // survive both moves and still hold "  c".
    QTest::newRow("a selection inside one line, up twice")
        << abc << false << lists::ListPlace{2, 4} << lists::ListPlace{2, 1} << u"uu"_s
        << QByteArray("#  c\r\n#  a\r\n#  b\r\n") << u"  c"_s;
    // Add with an empty item box makes the line "#  " after b. Moving a twice then gives b, the
    // blank item and a, so a blank item is a line like the others to a move.
    QTest::newRow("across a blank item")
        << QByteArray("#  a\r\n#  b") << true << lists::ListPlace{0, 0} << lists::ListPlace{0, 0}
        << u"dd"_s << QByteArray("#  b\r\n#  \r\n#  a\r\n") << QString();
    // The selection ends at column 0 of c, so a and b move and c does not. The first press puts
    // both below c, and the second finds nothing further down. The selection then ends after b, as
    // no line follows.
    QTest::newRow("a selection ending where a line begins leaves that line")
        << abc << false << lists::ListPlace{0, 0} << lists::ListPlace{2, 0} << u"dd"_s
        << QByteArray("#  c\r\n#  a\r\n#  b\r\n") << u"#  a\u2029#  b"_s;
    // The file uses bare LF, and writing it back must not turn it into CRLF.
    QTest::newRow("LF line ends stay")
        << QByteArray("one\ntwo\nthree\n") << false << lists::ListPlace{2, 0}
        << lists::ListPlace{2, 0} << u"u"_s << QByteArray("one\nthree\ntwo\n") << QString();
}

void TestArranging::moves()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, blankItem);
    QFETCH(lists::ListPlace, anchor);
    QFETCH(lists::ListPlace, position);
    QFETCH(QString, keys);
    QFETCH(QByteArray, written);
    QFETCH(QString, selected);
    Harness h;
    h.writeFile(defaultFile, file);
    Form1 &form = h.show();
    if (blankItem)
        QTest::mouseClick(named<QPushButton>(form, "Command1"), Qt::LeftButton);
    // Counter and text are taken after the blank item is added, so what follows compares the moves
    // alone.
    const int counter = form.uSo;
    const QString before = form.listText();
    listBox(form)->setFocus();
    select(form, anchor, position);
    // The presses go to the list box one by one, and each starts from the selection the one before
    // it left.
    for (const QChar key : keys)
        QTest::keyClick(listBox(form), key == u'u' ? Qt::Key_Up : Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(listBox(form)->textCursor().selectedText(), selected);
    // The box stays locked to typing.
    QTest::keyClicks(listBox(form), u"zz"_s);
    // Moving lines, and letters typed into the locked box, must leave the count of tasks alone.
    QCOMPARE(form.uSo, counter);
    QVERIFY(form.GravarLista());
    QCOMPARE(h.readFile(defaultFile), written);
    // Each press that moved is one step back.
    for (qsizetype i = 0; i < keys.size(); ++i)
        QTest::keyClick(listBox(form), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.listText(), before);
    QCOMPARE(form.uSo, counter);
}

void TestArranging::movesNeedAnEditableList()
{
    Harness h;
    h.writeFile(defaultFile, "#  a\r\n#  b");
    Form1 &form = h.show();
    // Under the help page the list cannot change.
    QTest::mouseClick(named<QWidget>(form, "Command6"), Qt::LeftButton);
    select(form, {0, 0}, {0, 0});
    QTest::keyClick(listBox(form), Qt::Key_Down, Qt::AltModifier);
    // Had the press been taken, a would now stand below b.
    QCOMPARE(form.listText(), u"#  a\r\n#  b"_s);
}

void TestArranging::edits_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<QString>("offered"); // what the item box holds once the edit opens
    QTest::addColumn<QString>("typed");   // empty: the box is left as offered
    QTest::addColumn<int>("key");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("an item by F2")
        << QByteArray("#  milk\r\n#  bread\r\n") << 1 << false << u"bread"_s << u"brown bread"_s
        << int(Qt::Key_Return) << QByteArray("#  milk\r\n#  brown bread\r\n");
    QTest::newRow("an item by a double-click")
        << QByteArray("#  milk\r\n#  bread") << 0 << true << u"milk"_s << u"oat milk"_s
        << int(Qt::Key_Return) << QByteArray("#  oat milk\r\n#  bread\r\n");
    // A line without the item mark is offered as it stands, and the replacement gets no mark
    // either. This row also ends the edit with the keypad's Enter, where the others use Return.
    QTest::newRow("a line that is no item, whole")
        << QByteArray("Week\n#  milk\n") << 0 << false << u"Week"_s << u"Next week"_s
        << int(Qt::Key_Enter) << QByteArray("Next week\n#  milk\n");
    // The limit counts the item's text without its mark: 300 letters typed leave "#  " and 250
    // letters in the file. The last line had no line end before and gets one when the changed list
    // is written.
    QTest::newRow("an item cut at 250 characters")
        << QByteArray("#  a") << 0 << false << u"a"_s << QString(300, u'x') << int(Qt::Key_Return)
        << QByteArray("#  ") + QByteArray(250, 'x') + "\r\n";
    // Nothing changed, so the file keeps its exact bytes, with no line end added after milk.
    QTest::newRow("Escape leaves the line")
        << QByteArray("#  milk") << 0 << false << u"milk"_s << u"tea"_s << int(Qt::Key_Escape)
        << QByteArray("#  milk");
    // Its text has 260 characters, ten more than the box takes. Opening it would mean cutting it,
    // so the item box keeps the draft. With nothing typed, this row takes the refusal branch of
    // edits(), where the key is not used.
    QTest::newRow("a line longer than an item is not opened")
        << QByteArray("#  ") + QByteArray(260, 'y') << 0 << false << u"draft"_s << QString()
        << int(Qt::Key_Escape) << QByteArray("#  ") + QByteArray(260, 'y');
}

// Checks three things around an edit: what the item box is given, what the Add button says
// meanwhile, and that the box gets its earlier draft back however the edit ends.
void TestArranging::edits()
{
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(bool, byMouse);
    QFETCH(QString, offered);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QByteArray, written);
    Harness h;
    h.writeFile(defaultFile, file);
    Form1 &form = h.show();
    const int counter = form.uSo;
    const QString before = form.listText();
    auto *add = named<QPushButton>(form, "Command1");
    const QString addCaption = add->text();
    // What was being typed waits for the edit to end.
    itemBox(form)->setPlainText(u"draft"_s);
    listBox(form)->setFocus();
    select(form, {line, 1}, {line, 1});
    if (byMouse) {
        // The caret was just put on the line, so its rectangle tells where to click. That
        // rectangle is in viewport coordinates, which is why the double-click goes to the
        // viewport.
        const QRect at = listBox(form)->cursorRect();
        QTest::mouseDClick(listBox(form)->viewport(), Qt::LeftButton, {}, at.center());
    } else {
        QTest::keyClick(listBox(form), Qt::Key_F2);
    }
    QCOMPARE(itemBox(form)->toPlainText(), offered);
    if (typed.isEmpty()) {
        // Refused, and said on the list box, never in a box.
        QVERIFY(noticeText(form).contains(u"250"_s));
        QCOMPARE(add->text(), addCaption);
        QCOMPARE(h.dialogs.asked.size(), 0);
    } else {
        QCOMPARE(QApplication::focusWidget(), itemBox(form));
        QVERIFY(add->text() != addCaption);
        // During an edit the same button replaces the line, and its accessible name has to say so;
        // it is "Add" again once the edit ends.
        QCOMPARE(add->accessibleName(), u"Replace"_s);
        itemBox(form)->setPlainText(typed);
        QTest::keyClick(itemBox(form), Qt::Key(key));
        // Holds for Return and for Escape: either way the draft comes back.
        QCOMPARE(itemBox(form)->toPlainText(), u"draft"_s);
        QCOMPARE(add->text(), addCaption);
        QCOMPARE(add->accessibleName(), u"Add"_s);
    }
    // An edit replaces a line and adds none, so the count stays.
    QCOMPARE(form.uSo, counter);
    QVERIFY(form.GravarLista());
    QCOMPARE(h.readFile(defaultFile), written);
    // Rows that leave the file as it was made no step, so there is nothing to undo in them. In the
    // others a single undo must bring the old line back.
    if (written != file) {
        QTest::keyClick(listBox(form), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form.listText(), before);
    }
}

void TestArranging::editEndsWhenTheListChanges()
{
    Harness h;
    h.writeFile(defaultFile, "#  a\r\n#  b");
    Form1 &form = h.show();
    // The caret is on the second line, so F2 offers b without its mark.
    select(form, {1, 0}, {1, 0});
    QTest::keyClick(listBox(form), Qt::Key_F2);
    QCOMPARE(itemBox(form)->toPlainText(), u"b"_s);
    // Clear changes the list under the edit: Enter adds what was typed, as Add does.
    QTest::mouseClick(named<QWidget>(form, "Command3"), Qt::LeftButton);
    // The text stays in the box when the edit ends here, so what the user typed is not lost with
    // the line it came from.
    QCOMPARE(itemBox(form)->toPlainText(), u"b"_s);
    QTest::keyClick(itemBox(form), Qt::Key_Return);
    // The list was emptied, so the item added is its one line. Had the edit still been open, there
    // would be no line for it to replace.
    QCOMPARE(form.listText(), u"#  b"_s);
}

void TestArranging::itemFromOutsideDuringAnEdit()
{
    Harness h;
    h.writeFile(defaultFile, "#  a\r\n#  b");
    Form1 &form = h.show();
    select(form, {1, 0}, {1, 0});
    QTest::keyClick(listBox(form), Qt::Key_F2);
    // The item sent goes to the end; the line being edited stays as it is, and the box too.
    QCOMPARE(form.addFromOutside(QString(), u"milk"_s).status, platform::OutsideAdd::Added);
    QCOMPARE(form.listText(), u"#  a\r\n#  b\r\n#  milk"_s);
    QCOMPARE(itemBox(form)->toPlainText(), u"b"_s);
    QTest::keyClick(itemBox(form), Qt::Key_Return);
    // The change from outside ended the edit, as Clear does in the test above. Enter therefore
    // adds b as a new item at the end, and the b on the second line stays.
    QCOMPARE(form.listText(), u"#  a\r\n#  b\r\n#  milk\r\n#  b"_s);
}

// The place in the "found" column is where the selection starts, or the caret itself when nothing
// is selected.
void TestArranging::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<lists::ListPlace>("caret");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("keys"); // n and p: F3 and Shift+F3 after Ctrl+F
    QTest::addColumn<lists::ListPlace>("found");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("notice");

    const QString drinks = u"#  tea\r\n#  Coffee\r\n#  TEA bag"_s;
    QTest::newRow("letter case") << drinks << lists::ListPlace{0, 0} << u"coffee"_s << QString()
                                 << lists::ListPlace{1, 3} << u"Coffee"_s << QString();
    // The needle with an accent finds "Pao" first, and F3 then goes on to "pão doce". Letters
    // match with or without their accents, and the selection holds the text as the list has it.
    QTest::newRow("accents, both ways")
        << u"#  Pao\r\n#  pão doce"_s << lists::ListPlace{0, 0} << u"pão"_s << u"n"_s
        << lists::ListPlace{1, 3} << u"pão"_s << QString();
    // The caret is on the second line, so the tea of the first line is passed over and the match
    // is "TEA" on the third.
    QTest::newRow("the next after the caret")
        << drinks << lists::ListPlace{1, 0} << u"tea"_s << QString() << lists::ListPlace{2, 3}
        << u"TEA"_s << QString();
    QTest::newRow("round the end")
        << drinks << lists::ListPlace{1, 0} << u"tea"_s << u"n"_s << lists::ListPlace{0, 3}
        << u"tea"_s << u"Found again from the start."_s;
    QTest::newRow("previous, round the start")
        << drinks << lists::ListPlace{0, 0} << u"tea"_s << u"p"_s << lists::ListPlace{2, 3}
        << u"TEA"_s << u"Found again from the end."_s;
    // Both the search and its repeat fail: the caret stays at column 1 of the first line, nothing
    // is selected, and the notice names the text looked for.
    QTest::newRow("no match") << drinks << lists::ListPlace{0, 1} << u"juice"_s << u"n"_s
                              << lists::ListPlace{0, 1} << QString() << u"\"juice\" not found."_s;
}

void TestArranging::find()
{
    QFETCH(QString, text);
    QFETCH(lists::ListPlace, caret);
    QFETCH(QString, needle);
    QFETCH(QString, keys);
    QFETCH(lists::ListPlace, found);
    QFETCH(QString, selected);
    QFETCH(QString, notice);
    Harness h;
    h.writeFile(defaultFile, text.toUtf8());
    Form1 &form = h.show();
    select(form, caret, caret);
    // The answer has to be queued before Ctrl+F, because the question is asked and answered while
    // the key press is still being handled.
    h.dialogs.answerInput(needle);
    QTest::keyClick(itemBox(form), Qt::Key_F, Qt::ControlModifier);
    // F3 repeats with the text already given. The check below for a single question depends on
    // that.
    for (const QChar key : keys)
        QTest::keyClick(listBox(form), Qt::Key_F3,
                        key == u'p' ? Qt::ShiftModifier : Qt::NoModifier);
    const QTextCursor cursor = listBox(form)->textCursor();
    // With no match there is no selection, and selectionStart() is then the caret, so one
    // comparison serves both kinds of row.
    QCOMPARE(placeOf(form, cursor.selectionStart()), found);
    QCOMPARE(cursor.selectedText(), selected);
    QCOMPARE(noticeText(form), notice);
    // The text was asked for once, and nothing else.
    QCOMPARE(h.dialogs.asked.size(), 1);
    QCOMPARE(h.dialogs.asked.at(0).kind, Asked::Input);
    QCOMPARE(form.listText(), text);
}

void TestArranging::findScrollsTheMatchIntoView()
{
    Harness h;
    QByteArray file;
    for (int i = 0; i < 300; ++i)
        file += "#  item " + QByteArray::number(i) + "\r\n";
    file += "#  needle";
    h.writeFile(defaultFile, file);
    Form1 &form = h.show();
    QScrollBar *scroll = listBox(form)->verticalScrollBar();
    scroll->setValue(0);
    select(form, {0, 0}, {0, 0});
    h.dialogs.answerInput(u"NEEDLE"_s);
    QTest::keyClick(itemBox(form), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(placeOf(form, listBox(form)->textCursor().selectionStart()),
             (lists::ListPlace{300, 3}));
    QVERIFY(scroll->value() > 0);
    // Scrolling somewhere is not enough: the caret's rectangle must lie inside the part of the
    // list on view.
    QVERIFY(listBox(form)->viewport()->rect().contains(listBox(form)->cursorRect()));
    // Changed since: the next search reads the list anew.
    select(form, {0, 0}, {0, 0});
    QTest::keyClick(listBox(form), Qt::Key_Up, Qt::AltModifier);
    QTest::keyClick(listBox(form), Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(listBox(form), Qt::Key_F3);
    QCOMPARE(placeOf(form, listBox(form)->textCursor().selectionStart()),
             (lists::ListPlace{300, 3}));
}

void TestArranging::listBoxMenu()
{
    Harness h;
    h.writeFile(defaultFile, "#  a\r\n#  b\r\n#  c");
    Form1 &form = h.show();
    listBox(form)->setFocus();
    select(form, {0, 1}, {0, 1});
    // Compared as a whole, so a new entry, a missing one or another order fails here. The
    // separators are not in it, as openMenu() leaves them out.
    const QStringList all{u"EditItem"_s, u"MoveUp"_s,   u"MoveDown"_s,   u"Find"_s,
                          u"Undo"_s,     u"Redo"_s,     u"Copy"_s,       u"SelectAll"_s,
                          u"MarkDone"_s, u"HideDone"_s, u"RemoveDone"_s, u"MoveTo"_s,
                          u"SortAToZ"_s, u"OpenLink"_s};
    QStringList captions;
    // Shift+F10, as the Menu key: the entries, then Move down from the menu.
    const QStringList offered
        = openMenu(listBox(form), Qt::Key_F10, Qt::ShiftModifier, [&](QMenu *menu) {
              for (QAction *action : menu->actions()) {
                  captions.append(action->text());
                  if (action->objectName() == u"MoveDown")
                      action->trigger();
              }
          });
    QCOMPARE(offered, all);
    QVERIFY(captions.contains(u"Move &down"_s));
    // Triggered from the menu, Move down works on the caret's line as the keys do: a goes below b.
    QCOMPARE(form.listText(), u"#  b\r\n#  a\r\n#  c"_s);
    // In Portuguese, and Undo from the menu.
    QTest::mouseClick(named<QPushButton>(form, "Command7"), Qt::LeftButton);
    captions.clear();
    openMenu(listBox(form), Qt::Key_Menu, Qt::NoModifier, [&](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            captions.append(action->text());
            if (action->objectName() == u"Undo")
                action->trigger();
        }
    });
    // The same entry is "Move &down" in English, so the captions follow the language when the menu
    // is opened.
    QVERIFY2(captions.contains(u"&Descer"_s), qPrintable(captions.join(u'|')));
    QCOMPARE(form.listText(), u"#  a\r\n#  b\r\n#  c"_s);
}

// Two lists besides the default exist in each row, Shop and Work, and Shop is the one renamed. An
// empty last column means that the name stays.
void TestArranging::rename_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("said"); // the messages, in order
    QTest::addColumn<QString>("renamedTo");

    // Taken from the program's own texts, so the row follows if the message is reworded.
    const QString sameName = language::sameNameMessage();
    QTest::newRow("renamed") << u"Shop.mv3"_s << QStringList{u"Market"_s} << QStringList{}
                             << u"Market.mv3"_s;
    // Shop and SHOP differ only in letter case. A list must not clash with itself, so no message
    // is expected.
    QTest::newRow("its own name in other letters")
        << u"Shop.mv3"_s << QStringList{u"SHOP"_s} << QStringList{} << u"SHOP.mv3"_s;
    // "wORK" meets Work.mv3 whatever the letter case and is refused. The name is then asked for
    // again, and Tools is free.
    QTest::newRow("a clash in another letter case, then a name taken")
        << u"Shop.mv3"_s << QStringList{u"wORK"_s, u"Tools"_s} << QStringList{sameName}
        << u"Tools.mv3"_s;
    // The null answer stands for a cancelled question. The list stays Shop after the refusal.
    QTest::newRow("a name sync tools use, then cancelled")
        << u"Shop.mv3"_s << QStringList{u"~syncthing~Shop"_s, QString()}
        << QStringList{u"Sync programs use such a name for their temporary files, so the list "
                       "would not show, try another name."_s}
        << QString();
}

void TestArranging::rename()
{
    QFETCH(QString, shown);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, said);
    QFETCH(QString, renamedTo);
    Harness h;
    h.writeFile(defaultFile, "#  d\r\n");
    h.writeFile(u"Shop.mv3"_s, "#  milk\r\n");
    h.writeFile(u"Work.mv3"_s, "#  w\r\n");
    Form1 &form = h.show();
    QVERIFY(form.showListFile(shown));
    // Typed and not yet written: it goes with the list.
    itemBox(form)->setPlainText(u"jam"_s);
    QTest::mouseClick(named<QPushButton>(form, "Command1"), Qt::LeftButton);
    // The file on disk does not have the new line yet, so the expected content is what is there
    // now plus that line.
    const QByteArray written = h.readFile(shown) + "#  jam\r\n";
    // Undo followed by redo leaves the list as Add made it, but exercises the history before the
    // rename. The undo at the end of the test has to find this same step again.
    QTest::keyClick(itemBox(form), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(itemBox(form), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // Each refusal is said, then the name asked again.
    for (qsizetype i = 0; i < answers.size(); ++i) {
        // A message stands between two questions, so the first answer needs no Ok before it and
        // each later one does.
        if (i > 0)
            h.dialogs.answerMessage(Answer::Ok);
        h.dialogs.answerInput(answers.at(i));
    }
    auto *catalogue = named<QListWidget>(form, "List1");
    catalogue->setFocus();
    QTest::keyClick(catalogue, Qt::Key_F2);
    QStringList messages;
    for (const Asked &asked : std::as_const(h.dialogs.asked))
        if (asked.kind == Asked::Message)
            messages.append(asked.text);
    QCOMPARE(messages, said);
    // No scripted answer may be left over: that would mean the window asked less often than
    // expected.
    QCOMPARE(h.dialogs.pending(), 0);
    if (renamedTo.isEmpty()) {
        QCOMPARE(form.arquivo(), shown);
        return;
    }
    // The question offers the present name without its ending, so the user edits "Shop" and not
    // "Shop.mv3".
    QCOMPARE(h.dialogs.asked.at(0).defaultText, u"Shop"_s);
    QCOMPARE(form.arquivo(), renamedTo);
    QCOMPARE(h.selectedEntry(), lists::nameOfFile(renamedTo));
    QVERIFY(!h.entries().contains(u"Shop"_s));
    QCOMPARE(h.readFile(renamedTo), written);
    // The default list, the renamed one and Work: still three files, so the old one went and no
    // copy was left behind.
    QCOMPARE(QDir(h.dir.path()).entryList({u"*.mv3"_s}, QDir::Files).size(), 3);
    // The history stays with the list.
    QTest::keyClick(itemBox(form), Qt::Key_Z, Qt::ControlModifier);
    // The undo reaches back over the rename to the Add of jam. What is written next must go to the
    // new file name.
    QCOMPARE(form.listText(), u"#  milk"_s);
    QVERIFY(form.GravarLista());
    QCOMPARE(h.readFile(renamedTo), QByteArray("#  milk\r\n"));
}

void TestArranging::defaultListOffersNoRename()
{
    Harness h;
    h.writeFile(defaultFile, "#  d\r\n");
    h.writeFile(u"Shop.mv3"_s, "#  milk\r\n");
    Form1 &form = h.show();
    auto *catalogue = named<QListWidget>(form, "List1");
    // Opens the catalogue's menu and reads whether RenameList can be chosen. The answer is also
    // false when there is no such entry, so the later check that expects true is what proves the
    // entry exists.
    const auto renameEnabled = [&] {
        bool enabled = false;
        openMenu(catalogue, Qt::Key_F10, Qt::ShiftModifier, [&](QMenu *menu) {
            for (const QAction *action : menu->actions())
                if (action->objectName() == u"RenameList")
                    enabled = action->isEnabled();
        });
        return enabled;
    };
    QVERIFY(!renameEnabled());
    // F2 says why where the user looks, with no box.
    catalogue->setFocus();
    QTest::keyClick(catalogue, Qt::Key_F2);
    QVERIFY(h.dialogs.asked.isEmpty());
    QCOMPARE(noticeText(form), u"The default list cannot be renamed."_s);
    QCOMPARE(form.arquivo(), defaultFile);

    QVERIFY(form.showListFile(u"Shop.mv3"_s));
    // With an ordinary list shown the same entry is offered, so it follows the list in the window
    // and is not fixed at start-up.
    QVERIFY(renameEnabled());
}

// The notice takes a strip of its own under the list box, in the theme's colours, and goes
// under the help page and at the next change of the list.
void TestArranging::noticeHidesNoLine()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    // The tooltip colour is a light one in this dark palette, so a notice drawn in tooltip colours
    // would differ from the Window colour expected below.
    dark.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
    const QPalette was = QApplication::palette();
    // Set before the window is made, so that its controls start out with the dark colours. The
    // earlier palette is kept, since it belongs to the whole application and is put back at the
    // end.
    QApplication::setPalette(dark);
    Harness h;
    QByteArray lines;
    for (int i = 1; i <= 60; ++i)
        lines += "#  line " + QByteArray::number(i) + "\r\n";
    h.writeFile(defaultFile, lines);
    Form1 &form = h.show();
    auto *box = listBox(form);
    // The place the list box has without a notice. It is used twice: the notice must fit inside
    // it, and the box must fill it again afterwards.
    const QRect whole = box->geometry();
    // Scrolled to the end, so that the last line is the one a notice laid over the box would
    // cover.
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());

    auto *catalogue = named<QListWidget>(form, "List1");
    catalogue->setFocus();
    QTest::keyClick(catalogue, Qt::Key_F2); // said on the notice line
    const auto *notice = named<QLabel>(form, "Notice");
    QVERIFY(notice->isVisible());
    // Inside the old place and yet not touching the box: the list box must have given up a strip
    // of its height.
    QVERIFY(whole.contains(notice->geometry()));
    QVERIFY(!notice->geometry().intersects(box->geometry()));
    // The last line is in view above it.
    const QTextBlock last = box->document()->findBlockByNumber(59);
    QCOMPARE(last.text(), u"#  line 60"_s);
    QTextCursor at(last);
    QVERIFY(box->cursorRect(at).bottom() <= box->viewport()->height());
    QCOMPARE(notice->palette().color(notice->backgroundRole()), dark.color(QPalette::Window));
    QCOMPARE(notice->palette().color(notice->foregroundRole()), dark.color(QPalette::WindowText));

    // Never over the help page; back with the list while its time lasts.
    QTest::keyClick(catalogue, Qt::Key_F1);
    QCOMPARE(form.ajuda(), 1);
    QVERIFY(!notice->isVisible());
    // The key goes to whatever control has the focus now, since opening the help page may have
    // moved it away from the catalogue.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(form.ajuda(), 0);
    QVERIFY(notice->isVisible());

    // The next change of the list takes it away, and the list box its whole place again
    // (a change in the same turn as the news is what it tells of).
    QTest::qWait(10);
    typeItem(form, u"more"_s);
    QTRY_VERIFY(!notice->isVisible());
    QCOMPARE(box->geometry(), whole);
    QApplication::setPalette(was);
}

void TestArranging::editFollowsItsLineThroughAMerge_data()
{
    QTest::addColumn<bool>("ownChange");     // the window's own change: merged, else read again
    QTest::addColumn<QByteArray>("outside"); // what another program makes of the list
    QTest::addColumn<QString>("replaced");   // the list after "-EDITED" typed and Enter; empty:
                                             // the edit ended
    for (const bool own : {true, false}) {
        const QString ours = own ? u"\r\n#  delta"_s : QString();
        const auto row = [&](const char *name) {
            // newRow() returns a reference to the row; the lambda hands back its address so that
            // the columns can be streamed into it at the call.
            return &QTest::newRow(
                qPrintable((own ? u"merged, "_s : u"read again, "_s) + QString::fromLatin1(name)));
        };
        *row("another line changed") << own << QByteArray("#  ALPHA\r\n#  bravo\r\n#  charlie\r\n")
                                     << u"#  ALPHA\r\n#  bravo-EDITED\r\n#  charlie"_s + ours;
        *row("a line added above")
            << own << QByteArray("#  zero\r\n#  alpha\r\n#  bravo\r\n#  charlie\r\n")
            << u"#  zero\r\n#  alpha\r\n#  bravo-EDITED\r\n#  charlie"_s + ours;
        *row("that very line changed")
            << own << QByteArray("#  alpha\r\n#  BRAVO\r\n#  charlie\r\n") << QString();
        *row("that very line removed")
            << own << QByteArray("#  alpha\r\n#  charlie\r\n") << QString();
    }
}

void TestArranging::editFollowsItsLineThroughAMerge()
{
    QFETCH(bool, ownChange);
    QFETCH(QByteArray, outside);
    QFETCH(QString, replaced);
    Harness h;
    h.writeFile(u"Shop.mv3"_s, "#  alpha\r\n#  bravo\r\n#  charlie\r\n");
    Form1 &form = h.show();
    QVERIFY(form.showListFile(u"Shop.mv3"_s));
    // An unsaved item makes the window merge the two versions; without it the file is simply read
    // again. The edit has to follow its line on both ways.
    if (ownChange)
        typeItem(form, u"delta"_s);
    itemBox(form)->setPlainText(u"draft"_s);
    select(form, {1, 0}, {1, 0});
    QTest::keyClick(listBox(form), Qt::Key_F2);
    QCOMPARE(itemBox(form)->toPlainText(), u"bravo"_s);
    QCOMPARE(named<QLabel>(form, "Label1")->text(), u"Edi&t"_s);

    h.writeFile(u"Shop.mv3"_s, outside);
    // Eight bytes are enough to see the new version where the first line differs: "#  ALPHA" or "#
    // zero" and its CR. In the rows where the edited line itself changes, the list already starts
    // with "#  alpha" and this passes at once, so the branch below waits by itself for the edit to
    // end.
    QTRY_VERIFY_WITH_TIMEOUT(form.listText().startsWith(QString::fromUtf8(outside.left(8))), 5000);
    if (replaced.isEmpty()) {
        // Ended, with a word; the box holds what it held before, and Enter adds no copy.
        QTRY_VERIFY(named<QLabel>(form, "Label1")->text() != u"Edi&t"_s);
        QCOMPARE(itemBox(form)->toPlainText(), u"draft"_s);
        QVERIFY2(noticeText(form).contains(u"The line you were editing changed"_s),
                 qPrintable(noticeText(form)));
        return;
    }
    QCOMPARE(named<QLabel>(form, "Label1")->text(), u"Edi&t"_s);
    QCOMPARE(itemBox(form)->toPlainText(), u"bravo"_s);
    QTest::keyClicks(itemBox(form), u"-EDITED"_s);
    QTest::keyClick(itemBox(form), Qt::Key_Return);
    QCOMPARE(form.listText(), replaced);
    QCOMPARE(itemBox(form)->toPlainText(), u"draft"_s);
}

void TestArranging::selectionFollowsAMerge()
{
    Harness h;
    h.writeFile(u"Shop.mv3"_s, "#  alpha\r\n#  bravo\r\n#  charlie\r\n");
    Form1 &form = h.show();
    QVERIFY(form.showListFile(u"Shop.mv3"_s));
    typeItem(form, u"delta"_s);
    // The mark has three characters and charlie seven, so column 10 is the end of the line.
    select(form, {2, 0}, {2, 10}); // "#  charlie", as Find leaves it
    h.writeFile(u"Shop.mv3"_s, "#  zero\r\n#  alpha\r\n#  bravo\r\n#  charlie\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(form.listText().startsWith(u"#  zero"_s), 5000);
    QCOMPARE(listBox(form)->textCursor().selectedText(), u"#  charlie"_s);
    QTest::keyClick(listBox(form), Qt::Key_Delete);
    // Delete takes the selected characters and not the line end, so an empty line stays between
    // bravo and delta, the unsaved item.
    QCOMPARE(form.listText(), u"#  zero\r\n#  alpha\r\n#  bravo\r\n\r\n#  delta"_s);
}

void TestArranging::renameInAReadOnlyFolder()
{
    Harness h;
    h.writeFile(u"Shop.mv3"_s, "#  milk\r\n");
    Form1 &form = h.show();
    QVERIFY(form.showListFile(u"Shop.mv3"_s));
    h.dialogs.answerInput(u"Market"_s);
    // The rename fails after the name is given, so one message has to be answered as well.
    h.dialogs.answerMessage(Answer::Ok);
    const QByteArray folder = QFile::encodeName(h.dir.path());
    // Root writes anywhere: the rename is tried by nobody, in a child that sees the folder.
    QVERIFY(::chmod(folder.constData(), 0555) == 0);
    // Gives its findings as one bool, because in a child process a failed check or a changed
    // window would not be seen by the test itself. It requires that the list keeps its name and
    // that there were two dialogs: the question, then the message with the reason.
    const auto tryRename = [&] {
        QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_F2);
        return form.arquivo() == u"Shop.mv3"_s && h.dialogs.asked.size() == 2
               && h.dialogs.asked.at(1).text.startsWith(
                   u"The list \"Shop\" could not be renamed: "_s);
    };
    const bool refused = ::geteuid() == 0 ? asNobody(tryRename) : tryRename();
    ::chmod(folder.constData(), 0700);
    // Checked only after the folder can be written again. A failed check returns from the test at
    // once, and a folder left read-only could not be cleared away.
    QVERIFY(refused);
    QVERIFY(h.exists(u"Shop.mv3"_s));
    QVERIFY(!h.exists(u"Market.mv3"_s));
}

void TestArranging::renameReachesAnotherWindowAsDeleteAndAdd_data()
{
    QTest::addColumn<bool>("changedThere");
    QTest::newRow("shown there unchanged") << false;
    QTest::newRow("shown there with changes") << true;
}

void TestArranging::renameReachesAnotherWindowAsDeleteAndAdd()
{
    // Two windows on one folder, as two machines on a synced one: the other sees the old list
    // go and the new one come, follows it, and never writes the old name back.
    QFETCH(bool, changedThere);
    Harness here;
    here.writeFile(u"Shop.mv3"_s, "#  milk\r\n");
    Form1 &form = here.show();
    QVERIFY(form.showListFile(u"Shop.mv3"_s));
    Harness there;
    // Both windows get the same folder. It must be set before the second window opens, and the
    // dialogs and settings stay separate.
    there.listDirectory = here.dir.path();
    Form1 &other = there.open();
    QVERIFY(other.showListFile(u"Shop.mv3"_s));
    // This line is in the second window alone, not on disk. It must survive the other window's
    // rename and come out under the new name.
    if (changedThere) {
        itemBox(other)->setPlainText(u"bread"_s);
        QTest::mouseClick(named<QPushButton>(other, "Command1"), Qt::LeftButton);
    }

    here.dialogs.answerInput(u"Market"_s);
    QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_F2);
    QCOMPARE(form.arquivo(), u"Market.mv3"_s);

    // The second window learns of the rename by watching the folder, which takes time; hence the
    // wait of up to ten seconds.
    QTRY_COMPARE_WITH_TIMEOUT(other.arquivo(), u"Market.mv3"_s, 10000);
    QCOMPARE(there.selectedEntry(), u"Market"_s);
    QVERIFY(!there.entries().contains(u"Shop"_s));
    QCOMPARE(other.listText(), changedThere ? u"#  milk\r\n#  bread"_s : u"#  milk"_s);
    // Time enough for a late write to happen, so that the old name, if the second window wrote it
    // back, would be found here. The file under the new name must also still be without bread,
    // which nobody has written yet.
    QTest::qWait(1200);
    QVERIFY(!here.exists(u"Shop.mv3"_s));
    QCOMPARE(here.readFile(u"Market.mv3"_s), QByteArray("#  milk\r\n"));
    // The other window's changes reach the list under its new name.
    QVERIFY(other.GravarLista());
    QVERIFY(!here.exists(u"Shop.mv3"_s));
    QCOMPARE(here.readFile(u"Market.mv3"_s),
             changedThere ? QByteArray("#  milk\r\n#  bread\r\n") : QByteArray("#  milk\r\n"));
    // The whole change passes without a question or a message in the second window.
    QCOMPARE(there.dialogs.asked.size(), 0);
}

namespace {

// Picks an entry by its object name, which does not change with the language as the caption does.
// A name that is not in the menu does nothing here, and the caller's next check has to catch it.
void chooseFromMenu(Form1 &form, const char *entry)
{
    openMenu(listBox(form), Qt::Key_F10, Qt::ShiftModifier, [&](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            if (action->objectName() == QLatin1String(entry))
                action->trigger();
        }
    });
}

QString counterText(const Form1 &form)
{
    return named<QLabel>(form, "Label4")->text();
}

// Takes back one step of the list. The key is sent to the item box, which shows that undo does not
// need the focus in the list.
void undo(Form1 &form)
{
    QTest::keyClick(itemBox(form), Qt::Key_Z, Qt::ControlModifier);
}

// A list of `count` items, every third one done: large enough to be grouped in paragraphs.
QString largeListWithDoneItems(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append((i % 3 ? u"#  item %1 of a long list"_s : u"#  [x] item %1 done"_s).arg(i));
    return lines.join(u"\r\n"_s);
}

// Paragraphs hidden; the window hides them a slice at a time, answering in between.
qsizetype hiddenBlocks(const QTextDocument *document)
{
    // Counts paragraphs, not lines. The two agree only when a hidden paragraph holds a single
    // line, which the large-list test checks separately.
    qsizetype hidden = 0;
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
        hidden += block.isVisible() ? 0 : 1;
    return hidden;
}

// The lines the list box shows, done items hidden or not.
QStringList shownLines(const Form1 &form)
{
    // Works by paragraph, so it suits the small lists, where a paragraph is one line.
    QStringList lines;
    for (QTextBlock block = listBox(form)->document()->firstBlock(); block.isValid();
         block = block.next()) {
        if (block.isVisible())
            lines.append(block.text());
    }
    return lines;
}

} // namespace

void TestArranging::ctrlDTicksWhatTheSelectionTouches()
{
    Harness h;
    const QString file = u"#  a\r\n#  b\r\nnote\r\n#  [x] c\r\n#  d"_s;
    h.writeFile(defaultFile, file.toUtf8());
    Form1 &form = h.show();
    const QString counter = counterText(form);
    listBox(form)->setFocus();
    // To where the last line begins: that line is not touched, nor the line that is no item.
    select(form, {0, 1}, {4, 0});
    QTest::keyClick(listBox(form), Qt::Key_D, Qt::ControlModifier);
    const QString ticked = u"#  [x] a\r\n#  [x] b\r\nnote\r\n#  [x] c\r\n#  d"_s;
    QCOMPARE(form.listText(), ticked);
    // The mark goes in at column 3, after the anchor at column 1, so the anchor does not shift.
    QCOMPARE(placeOf(form, listBox(form)->textCursor().anchor()), (lists::ListPlace{0, 1}));
    QCOMPARE(placeOf(form, listBox(form)->textCursor().position()), (lists::ListPlace{4, 0}));
    QCOMPARE(counterText(form), counter);
    // Struck through and dimmed in the view, still readable.
    const QTextBlock first = listBox(form)->document()->firstBlock();
    const QList<QTextLayout::FormatRange> formats = first.layout()->formats();
    // One range over the whole line. QTextBlock::length() counts the paragraph's end too, hence
    // the one taken off. The range belongs to the layout and not to the text, so neither the list
    // nor its undo steps know of it.
    QCOMPARE(formats.size(), 1);
    QVERIFY(formats.front().format.fontStrikeOut());
    QCOMPARE(formats.front().length, first.length() - 1);
    const QPalette palette = listBox(form)->palette();
    QVERIFY(formats.front().format.foreground().color() != palette.color(QPalette::Text));
    // The dimmed colour must differ from the normal text and still reach the readable contrast
    // against the background.
    QVERIFY(platform::contrastRatio(formats.front().format.foreground().color(),
                                    palette.color(QPalette::Base))
            >= platform::readableContrast);
    QVERIFY(listBox(form)->document()->findBlockByNumber(1).layout()->formats().size() == 1);
    QVERIFY(listBox(form)->document()->findBlockByNumber(2).layout()->formats().isEmpty());

    // Another theme sets the format anew, which leaves the list and its history as they are.
    QPalette dark = palette;
    dark.setColor(QPalette::Base, Qt::black);
    dark.setColor(QPalette::Text, Qt::white);
    listBox(form)->setPalette(dark);
    QVERIFY(platform::contrastRatio(first.layout()->formats().front().format.foreground().color(),
                                    Qt::black)
            >= platform::readableContrast);
    listBox(form)->setPalette(palette);
    QCOMPARE(form.listText(), ticked);
    // All of them done: the next press, from the item box too, marks them open.
    QTest::keyClick(itemBox(form), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(form.listText(), u"#  a\r\n#  b\r\nnote\r\n#  c\r\n#  d"_s);
    QVERIFY(first.layout()->formats().isEmpty());
    // One undo brings back the three marks together, and the next takes off the two that the first
    // press set. Setting another palette in between added no step.
    undo(form);
    QCOMPARE(form.listText(), ticked);
    undo(form);
    QCOMPARE(form.listText(), file);
    // The caret's line alone, and the mark reaches the file as it is.
    select(form, {4, 4}, {4, 4});
    QTest::keyClick(listBox(form), Qt::Key_D, Qt::ControlModifier);
    // The four characters of "[x] " go in at column 3, before the caret, which moves from column 4
    // to 8 and stays after the d.
    QCOMPARE(placeOf(form, listBox(form)->textCursor().position()), (lists::ListPlace{4, 8}));
    QVERIFY(form.GravarLista());
    QCOMPARE(h.readFile(defaultFile),
             QString(file + u"\r\n"_s).replace(u"#  d"_s, u"#  [x] d"_s).toUtf8());
    QCOMPARE(counterText(form), counter);
}

void TestArranging::clickOnAnItemsMarkTicksIt()
{
    Harness h;
    h.writeFile(defaultFile, "#  a\r\n#  b\r\nnote");
    Form1 &form = h.show();
    QPlainTextEdit *box = listBox(form);
    // The rectangle of the caret lies on the edge between two characters; two pixels to the right
    // the click lands on the character that follows the place given.
    const auto pointOf = [&](lists::ListPlace place) {
        QTextCursor cursor(box->document());
        cursor.setPosition(listdocument::positionOf(box->document(), place));
        return box->cursorRect(cursor).center() + QPoint(2, 0);
    };
    // The click is told once the box has had its release.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, pointOf({1, 0}));
    QTRY_COMPARE(form.listText(), u"#  a\r\n#  [x] b\r\nnote"_s);
    // On the item's text, or on a line that is no item: nothing.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, pointOf({0, 3}));
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, pointOf({2, 0}));
    // A tick still on its way would be carried out now, so the unchanged text after it means that
    // the two clicks really did nothing.
    QCoreApplication::processEvents();
    QCOMPARE(form.listText(), u"#  a\r\n#  [x] b\r\nnote"_s);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, pointOf({1, 0}));
    QTRY_COMPARE(form.listText(), u"#  a\r\n#  b\r\nnote"_s);
    // Two clicks, two steps: the first undo brings the mark back and the second takes it off.
    undo(form);
    QCOMPARE(form.listText(), u"#  a\r\n#  [x] b\r\nnote"_s);
    undo(form);
    QCOMPARE(form.listText(), u"#  a\r\n#  b\r\nnote"_s);
}

void TestArranging::hideDoneItems()
{
    Harness h;
    const QString file = u"#  [x] a\r\n#  b\r\n#  [x] c\r\n#  d"_s;
    h.writeFile(defaultFile, file.toUtf8());
    // Stored before the window is made, because the choice is read at start-up.
    h.storeSetting(u"HideDone"_s, u"1"_s);
    Form1 &form = h.show();
    const QString counter = counterText(form);
    // Hidden from the start, as chosen the last time; the list itself unchanged.
    QCOMPARE(shownLines(form), (QStringList{u"#  b"_s, u"#  d"_s}));
    // Laid out as two lines.
    QCOMPARE(listBox(form)->document()->documentLayout()->documentSize().height(), 2);
    QCOMPARE(form.listText(), file);
    QStringList captions;
    openMenu(listBox(form), Qt::Key_F10, Qt::ShiftModifier, [&](QMenu *menu) {
        for (QAction *action : menu->actions())
            captions.append(action->text());
    });
    QVERIFY2(captions.contains(u"Done items hidden: 2"_s), qPrintable(captions.join(u'|')));

    // Find goes through the lines shown.
    h.dialogs.answerInput(u"a"_s);
    QTest::keyClick(itemBox(form), Qt::Key_F, Qt::ControlModifier);
    // The one line with an a in it is hidden, so the search must fail.
    QCOMPARE(noticeText(form), u"\"a\" not found."_s);
    // Remove over every line leaves the hidden ones.
    select(form, {0, 0}, {3, 4});
    QTest::keyClick(listBox(form), Qt::Key_Delete);
    // Lines b and d lose their text, and the hidden ones close up: four lines become a, c and an
    // empty line. That empty line is all that is left on view.
    QCOMPARE(form.listText(), u"#  [x] a\r\n#  [x] c\r\n"_s);
    QCOMPARE(shownLines(form), QStringList{QString()});
    undo(form);
    QCOMPARE(form.listText(), file);
    QCOMPARE(shownLines(form), (QStringList{u"#  b"_s, u"#  d"_s}));
    // Add appends at the end; Ctrl+D on the new item hides it, and only it.
    typeItem(form, u"e"_s);
    QCOMPARE(form.listText(), file + u"\r\n#  e"_s);
    QCOMPARE(shownLines(form), (QStringList{u"#  b"_s, u"#  d"_s, u"#  e"_s}));
    // The selection spans the five lines, so b, d and e are marked together and nothing stays on
    // view. One undo brings the three back.
    select(form, {0, 0}, {4, 1});
    QTest::keyClick(listBox(form), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(form.listText(), u"#  [x] a\r\n#  [x] b\r\n#  [x] c\r\n#  [x] d\r\n#  [x] e"_s);
    QCOMPARE(shownLines(form), QStringList());
    undo(form);
    // The caret goes on from a line that went out of view.
    select(form, {1, 1}, {1, 1});
    QTest::keyClick(listBox(form), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(placeOf(form, listBox(form)->textCursor().position()), (lists::ListPlace{3, 0}));
    QVERIFY(!listBox(form)->textCursor().hasSelection());
    undo(form);
    QCOMPARE(shownLines(form), (QStringList{u"#  b"_s, u"#  d"_s, u"#  e"_s}));
    // One more than at the start because of e, which was added; ticking and hiding do not change
    // the count.
    QCOMPARE(counterText(form), QString::number(counter.toInt() + 1));
    // An item added after a hidden last line is shown, the line before it stays hidden.
    select(form, {4, 0}, {4, 0});
    QTest::keyClick(listBox(form), Qt::Key_D, Qt::ControlModifier);
    typeItem(form, u"f"_s);
    QCOMPARE(shownLines(form), (QStringList{u"#  b"_s, u"#  d"_s, u"#  f"_s}));
    // Two steps are taken back, the item f and the mark on e, which leaves the five lines a to e.
    undo(form);
    undo(form);

    // Shown again, and so at the next start.
    chooseFromMenu(form, "HideDone");
    QCOMPARE(shownLines(form).size(), 5);
    QCOMPARE(listBox(form)->document()->documentLayout()->documentSize().height(), 5);
    // The choice is stored as soon as it is made, not when the window closes.
    QCOMPARE(h.storedSetting(u"HideDone"_s), u"0"_s);
    chooseFromMenu(form, "HideDone");
    QCOMPARE(h.storedSetting(u"HideDone"_s), u"1"_s);
}

void TestArranging::removeDoneItems()
{
    Harness h;
    h.writeFile(defaultFile, "#  [x] a\r\n#  b\r\n#  c");
    Form1 &form = h.show();
    // Read before anything is ticked: neither ticking an item nor removing the done ones may
    // change it.
    const QString counter = counterText(form);
    select(form, {2, 0}, {2, 0});
    QTest::keyClick(listBox(form), Qt::Key_D, Qt::ControlModifier);
    const QString before = u"#  [x] a\r\n#  b\r\n#  [x] c"_s;
    QCOMPARE(form.listText(), before);
    // Asking nothing (the scripted dialogs fail on any question), one step.
    chooseFromMenu(form, "RemoveDone");
    QCOMPARE(form.listText(), u"#  b"_s);
    QCOMPARE(counterText(form), counter);
    // The list as it was is among the earlier versions, though never written.
    const lists::VersionHistory history(platform::historyDirectory(),
                                        [&] { return h.clock.now(); });
    QStringList kept;
    for (const lists::ListVersion &version : history.versions(h.path(defaultFile)))
        kept.append(history.read(h.path(defaultFile), version.id).value_or(QString()));
    QVERIFY2(kept.contains(before), qPrintable(kept.join(u'|')));
    // Both removed lines come back in a single step, each in its old place; the second undo takes
    // the tick off c.
    undo(form);
    QCOMPARE(form.listText(), before);
    undo(form);
    QCOMPARE(form.listText(), u"#  [x] a\r\n#  b\r\n#  c"_s);
}

void TestArranging::hideDoneItemsOfALargeList()
{
    // A large list's paragraphs hold many lines each: one with a done item is cut up, so that
    // only the done lines go, and places in the list stay where they were.
    Harness h;
    const QString file = largeListWithDoneItems(12000);
    // The test needs a list above the size from which lines are grouped; a shorter one would pass
    // without cutting up any paragraph.
    QVERIFY(file.size() > listdocument::groupedFrom);
    h.writeFile(defaultFile, file.toUtf8());
    Form1 &form = h.show();
    QTextDocument *document = listBox(form)->document();
    // The window may fill in a large list bit by bit, so the test waits until the document holds
    // the whole text before it hides anything.
    QTRY_COMPARE_WITH_TIMEOUT(listdocument::text(document), file, 20000);
    // Waits until the expected number of paragraphs is hidden, then checks both sides: no done
    // line is left in a paragraph on view, and a hidden paragraph holds one done line and nothing
    // else. With 0 expected the done lines are on view, so the first check is passed over.
    const auto check = [&](qsizetype hiddenLines) {
        QTRY_COMPARE_WITH_TIMEOUT(hiddenBlocks(document), hiddenLines, 20000);
        qsizetype hidden = 0;
        for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
            // Inside a grouped paragraph the lines are kept apart by U+2028, the line separator.
            const QStringList blockLines = block.text().split(QChar(u'\u2028'));
            if (block.isVisible()) {
                for (const QString &line : blockLines)
                    QVERIFY2(hiddenLines == 0 || !lists::isDoneItem(line), qPrintable(line));
            } else {
                QCOMPARE(blockLines.size(), 1);
                QVERIFY(lists::isDoneItem(blockLines.front()));
                ++hidden;
            }
        }
        QCOMPARE(hidden, hiddenLines);
        QVERIFY(listdocument::blocksNumbered(document));
        QCOMPARE(listdocument::text(document), form.listText());
    };
    select(form, {5000, 4}, {5002, 2});
    chooseFromMenu(form, "HideDone");
    check(4000);
    QCOMPARE(form.listText(), file);
    // The selection stays on its characters.
    QCOMPARE(placeOf(form, listBox(form)->textCursor().anchor()), (lists::ListPlace{5000, 4}));
    QCOMPARE(placeOf(form, listBox(form)->textCursor().position()), (lists::ListPlace{5002, 2}));
    // Ctrl+D on a line in the middle of a paragraph hides it alone.
    select(form, {6001, 4}, {6001, 4});
    QTest::keyClick(listBox(form), Qt::Key_D, Qt::ControlModifier);
    QVERIFY(lists::isDoneItem(form.listText().split(u"\r\n"_s).at(6001)));
    check(4001);
    undo(form);
    QCOMPARE(form.listText(), file);
    check(4000);
    chooseFromMenu(form, "HideDone");
    check(0);
}

void TestArranging::commandsWaitForAHidingUnderWay()
{
    // A large list is hidden a slice at a time from the top: a removal above where the hiding
    // has reached would move lines it has not reached behind it, where they would stay shown.
    Harness h;
    const QString file = largeListWithDoneItems(30000);
    h.writeFile(defaultFile, file.toUtf8());
    Form1 &form = h.show();
    QTextDocument *document = listBox(form)->document();
    QTRY_COMPARE_WITH_TIMEOUT(listdocument::text(document), file, 20000);
    // Triggered directly and not waited for, so the hiding is still going on when the removal
    // below is asked for.
    named<QAction>(form, "HideDone")->trigger();
    select(form, {10, 0}, {400, 0});
    QTest::mouseClick(named<QPushButton>(form, "Command2"), Qt::LeftButton);
    const auto doneShown = [&] {
        qsizetype shown = 0;
        for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
            if (block.isVisible() && block.text().contains(u"[x]"_s))
                ++shown;
        }
        return shown;
    };
    QTRY_COMPARE_WITH_TIMEOUT(hiddenBlocks(document), 10000, 20000);
    QCOMPARE(doneShown(), 0);
    QCOMPARE(listdocument::text(document), form.listText());
}

void TestArranging::movesPassHiddenLines_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<lists::ListPlace>("anchor");
    QTest::addColumn<lists::ListPlace>("position");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("moved");
    QTest::addColumn<QString>("selected");
    // The lines go past the next line shown; the hidden lines between stay beside it.
    QTest::newRow("down past one")
        << u"#  a\r\n#  [x] h\r\n#  b"_s << lists::ListPlace{0, 3} << lists::ListPlace{0, 4}
        << u"d"_s << u"#  [x] h\r\n#  b\r\n#  a"_s << u"a"_s;
    // One press takes b past the hidden h and past a, the next line shown. h stays after a, so the
    // order becomes b, a, h.
    QTest::newRow("up past one") << u"#  a\r\n#  [x] h\r\n#  b"_s << lists::ListPlace{2, 3}
                                 << lists::ListPlace{2, 4} << u"u"_s
                                 << u"#  b\r\n#  a\r\n#  [x] h"_s << u"b"_s;
    // The first press takes a past h, i and b, the second past c. Counting the hidden lines as
    // stops would need two more presses.
    QTest::newRow("down past several, twice")
        << u"#  a\r\n#  [x] h\r\n#  [x] i\r\n#  b\r\n#  c"_s << lists::ListPlace{0, 3}
        << lists::ListPlace{0, 4} << u"dd"_s << u"#  [x] h\r\n#  [x] i\r\n#  b\r\n#  c\r\n#  a"_s
        << u"a"_s;
    // The selected lines move as one block, the hidden one among them included, and c ends up
    // above all three.
    QTest::newRow("a selection with a hidden line in it")
        << u"#  a\r\n#  [x] h\r\n#  b\r\n#  c"_s << lists::ListPlace{0, 0} << lists::ListPlace{2, 4}
        << u"d"_s << u"#  c\r\n#  a\r\n#  [x] h\r\n#  b"_s << u"#  a\u2029#  [x] h\u2029#  b"_s;
    // Only hidden lines that way: nothing moves.
    QTest::newRow("down, only hidden below")
        << u"#  a\r\n#  b\r\n#  [x] h"_s << lists::ListPlace{1, 3} << lists::ListPlace{1, 4}
        << u"d"_s << u"#  a\r\n#  b\r\n#  [x] h"_s << u"b"_s;
    // Above a there is only a hidden line. Passing it would change the list with nothing to see in
    // the window, so the press does nothing.
    QTest::newRow("up, only hidden above")
        << u"#  [x] h\r\n#  a\r\n#  b"_s << lists::ListPlace{1, 3} << lists::ListPlace{1, 4}
        << u"u"_s << u"#  [x] h\r\n#  a\r\n#  b"_s << u"a"_s;
}

void TestArranging::movesPassHiddenLines()
{
    QFETCH(QString, file);
    QFETCH(lists::ListPlace, anchor);
    QFETCH(lists::ListPlace, position);
    QFETCH(QString, keys);
    QFETCH(QString, moved);
    QFETCH(QString, selected);
    Harness h;
    h.writeFile(defaultFile, file.toUtf8());
    h.storeSetting(u"HideDone"_s, u"1"_s);
    Form1 &form = h.show();
    listBox(form)->setFocus();
    select(form, anchor, position);
    for (const QChar key : keys)
        QTest::keyClick(listBox(form), key == u'u' ? Qt::Key_Up : Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(form.listText(), moved);
    QCOMPARE(listBox(form)->textCursor().selectedText(), selected);
    // The caret must not end up on a hidden line, where the user could not see it.
    QVERIFY(listBox(form)->textCursor().block().isVisible());
    // Stops as soon as the text is the file's again, so the rows where nothing moved undo nothing,
    // while the others may use as many steps as there were presses.
    for (qsizetype i = 0; i < keys.size() && form.listText() != file; ++i)
        undo(form);
    QCOMPARE(form.listText(), file);
}

void TestArranging::copyLeavesHiddenLinesOut_data()
{
    QTest::addColumn<lists::ListPlace>("anchor");
    QTest::addColumn<lists::ListPlace>("position");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("copied");
    QTest::newRow("whole lines, Ctrl+C")
        << lists::ListPlace{0, 0} << lists::ListPlace{3, 4} << true << u"#  a\n#  b\n#  c"_s;
    QTest::newRow("whole lines, the menu")
        << lists::ListPlace{0, 0} << lists::ListPlace{3, 4} << false << u"#  a\n#  b\n#  c"_s;
    // Selected from the bottom up, the text is still copied from the top: the first line from
    // column 1, b whole, and two characters of c. The hidden h is left out along with its line
    // end.
    QTest::newRow("from inside a line, backwards")
        << lists::ListPlace{3, 2} << lists::ListPlace{0, 1} << true << u"  a\n#  b\n# "_s;
    // The selection ends before the first character of c, so the copy ends with the line break
    // after b.
    QTest::newRow("to where a line begins")
        << lists::ListPlace{0, 0} << lists::ListPlace{3, 0} << true << u"#  a\n#  b\n"_s;
    // Columns 1 to 3 of b are the two spaces of its mark; a copy from within one line has no line
    // break.
    QTest::newRow("inside one line")
        << lists::ListPlace{2, 1} << lists::ListPlace{2, 3} << true << u"  "_s;
}

void TestArranging::copyLeavesHiddenLinesOut()
{
    QFETCH(lists::ListPlace, anchor);
    QFETCH(lists::ListPlace, position);
    QFETCH(bool, byKey);
    QFETCH(QString, copied);
    Harness h;
    h.writeFile(defaultFile, "#  a\r\n#  [x] h\r\n#  b\r\n#  c\r\n#  [x] i");
    h.storeSetting(u"HideDone"_s, u"1"_s);
    Form1 &form = h.show();
    // Emptied first, so that text left by an earlier row cannot pass for a copy that did not
    // happen.
    QGuiApplication::clipboard()->clear();
    listBox(form)->setFocus();
    select(form, anchor, position);
    if (byKey) {
        QTest::keyClick(listBox(form), Qt::Key_C, Qt::ControlModifier);
    } else {
        // The menu's Copy is a separate way to the same result, and has to leave out the hidden
        // lines as Ctrl+C does.
        openMenu(listBox(form), Qt::Key_F10, Qt::ShiftModifier, [](QMenu *menu) {
            for (QAction *action : menu->actions()) {
                if (action->objectName() == u"Copy")
                    action->trigger();
            }
        });
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

QTEST_MAIN(TestArranging)
#include "tst_arranging.moc"
