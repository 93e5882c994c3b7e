// Items moved to another list, sorted, dragged and their links opened, in the real window.

#include "support/harness.h"
#include "support/names.h"

#include "app/settings.h"
#include "app/statedirectory.h"
#include "lists/versionhistory.h"
#include "main_window/listbox/linedrag.h"
#include "main_window/listbox/listdocument.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/files.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// The list box's menu, opened by its key; `inside` runs in the menu's own loop.
void withListMenu(const Form1 &form, const std::function<void(QMenu *)> &inside)
{
    // The key click below does not return until the menu has closed, so this flag is set from
    // inside it. If no menu comes up it stays false, and the check at the end fails.
    bool ran = false;
    QTimer watch;
    // Polled, because only something already waiting in the event loop can act while the menu
    // holds the call. The timer must therefore be running before the key is sent.
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            // Stopped before `inside` runs, so that a loop started in there cannot have the timer
            // call it a second time.
            watch.stop();
            ran = true;
            inside(menu);
            // Triggering an action from code leaves its menu open. Closing it here ends the menu's
            // loop, and since a failed check inside `inside` returns only from that callback, the
            // menu closes then too.
            menu->close();
        }
    });
    watch.start();
    QTest::keyClick(listBox(form), Qt::Key_Menu);
    QVERIFY(ran);
}

// Matches the object name, not the text shown, and looks only at the menu's own entries: those of
// a submenu need a call on that submenu. Null when none has the name, so callers check before use.
QAction *actionNamed(QMenu *menu, const QString &name)
{
    for (QAction *action : menu->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

/** A folder of three lists, the default one shown with three items. */
struct ThreeLists
{
    Harness h;
    Form1 *form = nullptr;

    ThreeLists()
    {
        // The lists are written before the window is shown, so that it finds them when it opens.
        // None of the items is ticked.
        h.writeFile(defaultFile, "#  a\r\n#  b\r\n#  c\r\n");
        h.writeFile(u"Alpha.mv3"_s, "#  x\r\n");
        // LF line ends here, CRLF in the two lists above. A move into this one thus shows whether
        // the target keeps its own line ends: "#  b" must arrive as "#  b\n".
        h.writeFile(u"Beta.mv3"_s, "#  y\n");
        form = &h.show();
        listBox(*form)->setFocus();
    }
};

// A point over a character of the list box: just right of the gap before it.
QPoint pointAt(const Form1 &form, lists::ListPlace place)
{
    // The place is a line and a column of the list, both from 0. It goes through `positionOf`
    // because a line of the list is not necessarily a paragraph of the document, as in
    // `dragInALargeList`.
    QTextCursor cursor(listBox(form)->document());
    cursor.setPosition(listdocument::positionOf(listBox(form)->document(), place));
    const QRect gap = listBox(form)->cursorRect(cursor);
    // Two pixels right of the caret's place falls on the character that follows it, so column 0 is
    // a point on the "#". The result is in the viewport's coordinates, which is what the mouse
    // calls are given.
    return {gap.x() + 2, gap.center().y()};
}

// The mouse as the window system gives it, in the window's own coordinates: what one widget
// pressed, it keeps until the release, wherever the pointer goes.
struct Mouse
{
    // Held by reference, so the form must outlive this object.
    const Form1 &form;
    // `mapTo` needs an ancestor of the widget, so the widget has to be inside the form.
    QPoint inWindow(const QWidget *widget, QPoint at) const { return widget->mapTo(&form, at); }
    void press(const QWidget *widget, QPoint at) const
    {
        // Sent to the window and not to the widget, so that Qt itself decides who receives it. A
        // press in the list box followed by moves over the catalogue then behaves as it would for
        // a user.
        QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, inWindow(widget, at));
    }
    // In steps, as a hand moves it.
    void moveTo(const QWidget *widget, QPoint at) const
    {
        for (int step = 1; step <= 4; ++step) {
            // The steps end 3, 2, 1 and 0 pixels above the target, so the last lands exactly on
            // it. The first already covers nearly the whole way, which takes the pointer past the
            // distance that tells a drag from a click.
            QTest::mouseMove(form.windowHandle(), inWindow(widget, at) - QPoint(0, 4 - step));
        }
    }
    void release(const QWidget *widget, QPoint at) const
    {
        QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, inWindow(widget, at));
    }
};

// A point of the list box's viewport between two lines: the top of `line`, or below the last.
QPoint gapPoint(const Form1 &form, qsizetype line, bool belowLast = false)
{
    QTextDocument *document = listBox(form)->document();
    QTextCursor cursor(document);
    cursor.setPosition(listdocument::positionOf(document, {belowLast ? line - 1 : line, 0}));
    const QRect rect = listBox(form)->cursorRect(cursor);
    // Two pixels inside the line's edge: near enough to count as the gap, yet still on the line
    // itself.
    return {rect.x() + 10, belowLast ? rect.bottom() - 2 : rect.top() + 2};
}

} // namespace

// Qt Test runs each private slot as a test of its own; one ending in `_data` fills the table for
// the slot of the same name, which then runs once per row. Each test builds its own `Harness`, so
// files, answers and notices do not carry over.
class TestMoving : public QObject
{
    Q_OBJECT

private slots:
    void ctrlMThenEnterMovesToTheFirstList();
    void ctrlMThenEnterInTheRealBox();
    void moveToFromTheMenu();
    void unwritableTargetKeepsTheItem();
    void undoReachesTheTargetNotShown();
    void sortFromTheMenu();
    void ctrlClickOpensALink_data();
    void ctrlClickOpensALink();
    void openLinkFromTheMenu();
    void realShellHandsTheLinkToTheDesktop();
    void dragWithinTheBox_data();
    void dragWithinTheBox();
    void dragInALargeList();
    void dragOntoACatalogueEntry();
    void dropFromAnotherProgram_data();
    void dropFromAnotherProgram();
};

void TestMoving::ctrlMThenEnterMovesToTheFirstList()
{
    ThreeLists lists;
    Form1 &form = *lists.form;
    // Both ends are the same place: a bare caret in "#  b", with nothing selected. The move takes
    // the whole line the caret is in.
    select(form, {1, 2}, {1, 2});
    // The answer is set before the key, because the question is asked and the move done within the
    // key click. It is an index into the items offered, so 0 is Alpha.
    lists.h.dialogs.answerChoice(0);
    QTest::keyClick(listBox(form), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(lists.h.dialogs.asked.size(), 1);
    // The other lists in the catalogue's order, not the one shown.
    QCOMPARE(lists.h.dialogs.asked.front().items, (QStringList{u"Alpha"_s, u"Beta"_s}));
    // The target's file already holds the item when the key click returns, added after its last
    // line. The list shown is compared as text here and as a file only after another entry has
    // been clicked.
    QCOMPARE(lists.h.readFile(u"Alpha.mv3"_s), QByteArray("#  x\r\n#  b\r\n"));
    QCOMPARE(form.listText(), u"#  a\r\n#  c"_s);
    QCOMPARE(noticeText(form), u"Moved to Alpha."_s);
    QCOMPARE(form.uSo, 3);
    // The list shown reaches its file by the usual path.
    lists.h.clickEntry(u"Beta"_s);
    QCOMPARE(lists.h.readFile(defaultFile), QByteArray("#  a\r\n#  c\r\n"));
}

void TestMoving::ctrlMThenEnterInTheRealBox()
{
    Harness h;
    h.writeFile(defaultFile, "#  a\r\n#  b\r\n");
    h.writeFile(u"Alpha.mv3"_s, "#  x\r\n");
    h.writeFile(u"Beta.mv3"_s, "#  y\r\n");
    // Qt's own dialogs take the place of the harness's, so the form is built by hand. It is
    // declared after the objects it is given and is therefore destroyed before them.
    platform::QtDialogs dialogs;
    platform::Settings settings(h.settingsFile);
    Form1 form(platform::Platform{dialogs, settings, h.clock, h.printer, h.shell, h.dir.path()},
               nullptr);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    listBox(form)->setFocus();
    select(form, {0, 1}, {0, 1});
    // Filled while the box is open. If the box never appears this stays empty and the comparison
    // below fails.
    QStringList offered;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        // Enter before the box has the focus would go to the window under it.
        if (box && box->isAncestorOf(QApplication::focusWidget())) {
            watch.stop();
            offered = box->comboBoxItems();
            // Return without choosing anything takes the entry the box starts on, which must be
            // Alpha, the first one.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Whatever is still open is closed, so that a failure cannot leave the test waiting.
            if (QWidget *open = QApplication::activeModalWidget())
                open->close();
        }
    });
    watch.start();
    // Returns once the box has been closed by the timer above, so the checks that follow see the
    // finished move.
    QTest::keyClick(listBox(form), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(offered, (QStringList{u"Alpha"_s, u"Beta"_s}));
    QCOMPARE(h.readFile(u"Alpha.mv3"_s), QByteArray("#  x\r\n#  a\r\n"));
    QCOMPARE(form.listText(), u"#  b"_s);
}

void TestMoving::moveToFromTheMenu()
{
    ThreeLists lists;
    Form1 &form = *lists.form;
    // Two lines the selection touches, an LF list as the target.
    select(form, {0, 1}, {1, 1});
    withListMenu(form, [](QMenu *menu) {
        QAction *moveTo = actionNamed(menu, u"MoveTo"_s);
        QVERIFY(moveTo && moveTo->menu() && moveTo->isEnabled());
        const QList<QAction *> targets = moveTo->menu()->actions();
        // Two targets for a folder of three lists: the one shown is not offered as a target for
        // itself.
        QCOMPARE(targets.size(), 2);
        QCOMPARE(targets.at(1)->text(), u"Beta"_s);
        targets.at(1)->trigger();
    });
    // The selection runs from inside the first line to inside the second, yet both go over whole
    // and in order. They take the LF line ends of Beta, not the CRLF they had.
    QCOMPARE(lists.h.readFile(u"Beta.mv3"_s), QByteArray("#  y\n#  a\n#  b\n"));
    QCOMPARE(form.listText(), u"#  c"_s);
}

void TestMoving::unwritableTargetKeepsTheItem()
{
    ThreeLists lists;
    Form1 &form = *lists.form;
    // The file can still be read but not written, so the move must fail at its target.
    QVERIFY(QFile::setPermissions(lists.h.path(u"Alpha.mv3"_s), QFile::ReadOwner));
    select(form, {0, 0}, {0, 0});
    lists.h.dialogs.answerChoice(0);
    QTest::keyClick(listBox(form), Qt::Key_M, Qt::ControlModifier);
    // The item may leave the list shown only once the target has it. With the write refused, both
    // lists must be as before, or the item would be lost.
    QCOMPARE(form.listText(), u"#  a\r\n#  b\r\n#  c"_s);
    QCOMPARE(lists.h.readFile(u"Alpha.mv3"_s), QByteArray("#  x\r\n"));
    // Only the start is compared, as the reason in brackets depends on the system.
    QVERIFY2(noticeText(form).startsWith(u"Not moved: Alpha cannot be written ("_s),
             qPrintable(noticeText(form)));
}

void TestMoving::undoReachesTheTargetNotShown()
{
    ThreeLists lists;
    Form1 &form = *lists.form;
    select(form, {2, 0}, {2, 0});
    // Index 1 of the lists offered, which is Beta.
    lists.h.dialogs.answerChoice(1);
    QTest::keyClick(listBox(form), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(lists.h.readFile(u"Beta.mv3"_s), QByteArray("#  y\n#  c\n"));
    // Another program adds a line there meanwhile: only the moved one goes.
    lists.h.writeFile(u"Beta.mv3"_s, "#  y\n#  c\n#  z\n");
    // The undo has to work on the file as it is now. Putting back the contents from before the
    // move would also drop the "#  z" written since.
    QTest::keyClick(listBox(form), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.listText(), u"#  a\r\n#  b\r\n#  c"_s);
    QCOMPARE(lists.h.readFile(u"Beta.mv3"_s), QByteArray("#  y\n#  z\n"));
    QCOMPARE(noticeText(form), u"Taken back out of Beta."_s);
    // Redo from the item box, as Ctrl+Shift+Z anywhere.
    QTest::keyClick(named<QPlainTextEdit>(form, "Text1"), Qt::Key_Z,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form.listText(), u"#  a\r\n#  b"_s);
    // The redo adds the item at the end again, so it now comes after "#  z" and not where it first
    // was.
    QCOMPARE(lists.h.readFile(u"Beta.mv3"_s), QByteArray("#  y\n#  z\n#  c\n"));
    // Undo where the target cannot be written now: both stay as they are.
    QVERIFY(QFile::setPermissions(lists.h.path(u"Beta.mv3"_s), QFile::ReadOwner));
    // Had the list shown taken the item back while Beta kept it, "#  c" would be in both. Neither
    // side may change when one of them cannot.
    QTest::keyClick(listBox(form), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.listText(), u"#  a\r\n#  b"_s);
    QVERIFY2(noticeText(form).startsWith(u"Not undone: Beta cannot be written ("_s),
             qPrintable(noticeText(form)));
}

void TestMoving::sortFromTheMenu()
{
    Harness h;
    h.writeFile(defaultFile, "Groceries\r\n#  pão\r\n#  Arroz\r\n#  feijão\r\n");
    Form1 &form = h.show();
    listBox(form)->setFocus();
    withListMenu(form, [](QMenu *menu) {
        QAction *sort = actionNamed(menu, u"SortAToZ"_s);
        QVERIFY(sort && sort->isEnabled());
        QCOMPARE(sort->text(), u"Sort A to Z"_s);
        sort->trigger();
    });
    // "Groceries" has no "#" and keeps its place at the top, although "Arroz" comes before it in
    // the alphabet. Only the three items below it change order.
    QCOMPARE(form.listText(), u"Groceries\r\n#  Arroz\r\n#  feijão\r\n#  pão"_s);
    // The list as it was is an earlier version, and one undo brings it back.
    const lists::VersionHistory history(platform::historyDirectory(), [] { return QDateTime(); });
    // Versions are looked up by the list's absolute path, so the path from the harness is made
    // absolute first.
    const QList<lists::ListVersion> versions
        = history.versions(QFileInfo(h.path(defaultFile)).absoluteFilePath());
    QVERIFY(!versions.isEmpty());
    // The first version in the list must be the one from before the sort. Its text has no line
    // break at the end, as with `listText`, though the file was written with one.
    QCOMPARE(history.read(QFileInfo(h.path(defaultFile)).absoluteFilePath(), versions.front().id),
             u"Groceries\r\n#  pão\r\n#  Arroz\r\n#  feijão"_s);
    QTest::keyClick(listBox(form), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.listText(), u"Groceries\r\n#  pão\r\n#  Arroz\r\n#  feijão"_s);
}

void TestMoving::ctrlClickOpensALink_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("opened");
    // A value of -1 means that the caret is not checked for that row.
    QTest::addColumn<int>("caretColumn"); // where a plain click leaves the caret
    QTest::newRow("Ctrl+click on a web address")
        << 12 << Qt::KeyboardModifiers(Qt::ControlModifier) << u"https://example.org/x"_s << -1;
    // Column 36 is the "n" of "ana", one past the start of the address. The link opened gets a
    // "mailto:" that the text does not have.
    QTest::newRow("Ctrl+click on a mail address")
        << 36 << Qt::KeyboardModifiers(Qt::ControlModifier) << u"mailto:ana@example.pt"_s << -1;
    // Column 4 is inside "read", ahead of both addresses.
    QTest::newRow("Ctrl+click beside them opens nothing")
        << 4 << Qt::KeyboardModifiers(Qt::ControlModifier) << QString() << -1;
    QTest::newRow("a plain click only moves the caret")
        << 12 << Qt::KeyboardModifiers() << QString() << 12;
}

void TestMoving::ctrlClickOpensALink()
{
    QFETCH(int, column);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, opened);
    QFETCH(int, caretColumn);
    Harness h;
    h.writeFile(defaultFile, "#  one\r\n#  read https://example.org/x, ask ana@example.pt\r\n");
    Form1 &form = h.show();
    QTest::mouseClick(listBox(form)->viewport(), Qt::LeftButton, modifiers,
                      pointAt(form, {1, column}));
    // For a row with nothing to open, the shell must not have been called at all.
    QCOMPARE(h.shell.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    if (caretColumn >= 0) {
        const lists::ListPlace caret = listdocument::placeAt(
            listBox(form)->document(), listBox(form)->textCursor().position());
        QCOMPARE(caret.line, 1);
        // The point is only two pixels past the gap, so the caret may settle on either side of a
        // narrow character. One column of difference is accepted.
        QVERIFY2(std::abs(caret.column - caretColumn) <= 1,
                 qPrintable(QString::number(caret.column)));
    }
    // Drawn as a link: underlined where the address is, not elsewhere.
    const QTextBlock block = listBox(form)->document()->findBlockByNumber(1);
    const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
    // One range for the web address and one for the mail address. The first starts at column 8,
    // after "#  read ".
    QCOMPARE(formats.size(), 2);
    QCOMPARE(formats.front().start, 8);
    QVERIFY(formats.front().format.fontUnderline());
}

void TestMoving::openLinkFromTheMenu()
{
    Harness h;
    h.writeFile(defaultFile, "#  www.example.org\r\n#  nothing\r\n");
    Form1 &form = h.show();
    listBox(form)->setFocus();
    // The caret is put in the line with no address. The entry must then be in the menu, but
    // disabled.
    select(form, {1, 3}, {1, 3});
    withListMenu(form, [](QMenu *menu) {
        QAction *open = actionNamed(menu, u"OpenLink"_s);
        QVERIFY(open);
        QCOMPARE(open->text(), u"Open link"_s);
        QVERIFY(!open->isEnabled());
    });
    select(form, {0, 5}, {0, 5});
    withListMenu(form, [](QMenu *menu) { actionNamed(menu, u"OpenLink"_s)->trigger(); });
    QCOMPARE(h.shell.opened, QStringList{u"http://www.example.org"_s});
}

void TestMoving::realShellHandsTheLinkToTheDesktop()
{
    // A stand-in for the desktop's handler at the front of PATH notes what it was given.
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    QFile script(bin.filePath(u"xdg-open"_s));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // It finds no program for the link: the window says so, once the handler is over.
    script.write("#!/bin/sh\nprintf %s \"$1\" > \"" + bin.path().toUtf8() + "/target\"\nexit 3\n");
    script.close();
    // Made executable only after the file is closed, when the whole script has been written out.
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front, so that its `xdg-open` is found before the desktop's. The former
    // PATH stays behind it for other programs, and is put back at the end.
    qputenv("PATH", bin.path().toUtf8() + ":" + path);

    Harness h;
    h.writeFile(defaultFile, "#  https://example.org/pão\r\n");
    platform::DesktopShell shell;
    platform::Settings settings(h.settingsFile);
    {
        // The form lives in a block of its own, so that it is gone before PATH is put back and
        // before the shell and settings it uses are destroyed.
        Form1 form(platform::Platform{h.dialogs, settings, h.clock, h.printer, shell, h.dir.path()},
                   nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(listBox(form)->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          pointAt(form, {0, 10}));
        // The notice depends on another process ending, which happens some time after the click
        // has returned. Hence the wait with a long limit.
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(form), u"The link could not be opened (31)."_s, 20000);
        // The handler is given the address percent-encoded as UTF-8: "ã" is the two bytes C3 A3,
        // so "pão" arrives as "p%C3%A3o".
        QCOMPARE(bytesOf(bin.filePath(u"target"_s)), QByteArray("https://example.org/p%C3%A3o"));
        // Objects left to `deleteLater` are deleted now, while the form and the shell still exist,
        // without waiting for an event loop to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    qputenv("PATH", path);
}

void TestMoving::dragWithinTheBox_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("listAfter");
    QTest::newRow("the selection, two lines, to the top")
        << u"selection"_s << u"#  c\r\n#  d\r\n#  a\r\n#  b\r\n#  e"_s;
    QTest::newRow("a line by its #, below the last")
        << u"mark"_s << u"#  b\r\n#  c\r\n#  d\r\n#  e\r\n#  a"_s;
    QTest::newRow("Escape during the drag cancels it")
        << u"escape"_s << u"#  a\r\n#  b\r\n#  c\r\n#  d\r\n#  e"_s;
    QTest::newRow("a press on # that does not move ticks the item")
        << u"click"_s << u"#  a\r\n#  b\r\n#  c\r\n#  [x] d\r\n#  e"_s;
}

void TestMoving::dragWithinTheBox()
{
    QFETCH(QString, how);
    QFETCH(QString, listAfter);
    Harness h;
    h.writeFile(defaultFile, "#  a\r\n#  b\r\n#  c\r\n#  d\r\n#  e\r\n");
    Form1 &form = h.show();
    const Mouse mouse{form};
    QWidget *viewport = listBox(form)->viewport();
    const auto *mark = named<QWidget>(form, "DropMark");
    if (how == u"selection") {
        // From inside "#  c" to inside "#  d". The press on the next line falls within this
        // selection, so the drag takes both lines, whole, and not just the one under the pointer.
        select(form, {2, 1}, {3, 2});
        mouse.press(viewport, pointAt(form, {2, 2}));
        mouse.moveTo(viewport, gapPoint(form, 0));
        // The mark is drawn at the gap the lines will land in.
        QVERIFY(mark->isVisible());
        QVERIFY(std::abs(mark->y()
                         - listBox(form)->cursorRect(QTextCursor(listBox(form)->document())).top())
                <= 2);
        mouse.release(viewport, gapPoint(form, 0));
    } else if (how == u"mark") {
        // Nothing is selected here: a press on the "#" takes hold of that one line. Dropped below
        // the last of five, "#  a" becomes the new last line.
        mouse.press(viewport, pointAt(form, {0, 0}));
        mouse.moveTo(viewport, gapPoint(form, 5, true));
        mouse.release(viewport, gapPoint(form, 5, true));
    } else if (how == u"escape") {
        mouse.press(viewport, pointAt(form, {0, 0}));
        mouse.moveTo(viewport, gapPoint(form, 4));
        QVERIFY(mark->isVisible());
        // Sent while the button is still down. The mark must vanish at once, and the release that
        // follows over a valid gap must not move anything.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!mark->isVisible());
        mouse.release(viewport, gapPoint(form, 4));
    } else {
        auto *drag = form.findChild<LineDrag *>();
        QVERIFY(drag);
        // The spy has to be connected before the press, or a click told straight away would be
        // missed.
        QSignalSpy clicked(drag, &LineDrag::markClicked);
        mouse.press(viewport, pointAt(form, {3, 0}));
        mouse.release(viewport, pointAt(form, {3, 0}));
        // Told as a click on that line's mark, which ticks its item.
        QTRY_COMPARE(clicked.size(), 1);
        QCOMPARE(clicked.front().front().value<qsizetype>(), 3);
        // The caret must also end up in the line whose mark was clicked.
        QCOMPARE(
            listdocument::placeAt(listBox(form)->document(), listBox(form)->textCursor().position())
                .line,
            3);
    }
    QVERIFY(!mark->isVisible());
    QCOMPARE(form.listText(), listAfter);
    // The same edit as Alt+Up and Alt+Down: one step back.
    if (listAfter != u"#  a\r\n#  b\r\n#  c\r\n#  d\r\n#  e"_s) {
        // Each row that changes the list, the tick included, must be undone by a single step. The
        // cancelled drag is left out, as it made no edit to take back.
        QTest::keyClick(listBox(form), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form.listText(), u"#  a\r\n#  b\r\n#  c\r\n#  d\r\n#  e"_s);
    }
}

void TestMoving::dragInALargeList()
{
    // Large enough that paragraphs hold many lines each.
    QStringList lines;
    // Each line has 14 characters, with the number padded to six digits. With the CRLF between
    // them that makes 20000 * 16 - 2 = 319,998 characters.
    for (int i = 0; i < 20000; ++i)
        lines.append(u"#  item %1"_s.arg(i, 6, 10, QLatin1Char('0')));
    const QString list = lines.join(u"\r\n"_s);
    QVERIFY(list.size() >= listdocument::groupedFrom);
    Harness h;
    h.writeFile(defaultFile, list.toUtf8() + "\r\n");
    Form1 &form = h.show();
    QCOMPARE(form.listTextLength(), list.size());
    // Fewer than 2,000 paragraphs for 20,000 lines means more than ten lines to a paragraph on
    // average. The drag must then find its line within a paragraph, not by the paragraph's number.
    QVERIFY(listBox(form)->document()->blockCount() < 20000 / 10);
    const Mouse mouse{form};
    QWidget *viewport = listBox(form)->viewport();
    mouse.press(viewport, pointAt(form, {3, 0}));
    mouse.moveTo(viewport, gapPoint(form, 1));
    mouse.release(viewport, gapPoint(form, 1));
    lines.move(3, 1);
    QCOMPARE(form.listText(), lines.join(u"\r\n"_s));
}

void TestMoving::dragOntoACatalogueEntry()
{
    ThreeLists lists;
    Form1 &form = *lists.form;
    const Mouse mouse{form};
    QWidget *viewport = listBox(form)->viewport();
    auto *catalogue = named<QListWidget>(form, "List1");
    // `value(0)` gives null when nothing matches, where `at(0)` would stop the program. The check
    // below turns that into a plain failure.
    const QListWidgetItem *beta = catalogue->findItems(u"Beta"_s, Qt::MatchExactly).value(0);
    QVERIFY(beta);
    const QPoint onBeta = catalogue->visualItemRect(beta).center();
    mouse.press(viewport, pointAt(form, {1, 0}));
    // The drag leaves the list box with the button held, so the point is given in the catalogue's
    // own viewport and turned into the window's coordinates by `Mouse`.
    mouse.moveTo(catalogue->viewport(), onBeta);
    mouse.release(catalogue->viewport(), onBeta);
    QCOMPARE(lists.h.readFile(u"Beta.mv3"_s), QByteArray("#  y\n#  b\n"));
    QCOMPARE(form.listText(), u"#  a\r\n#  c"_s);
    QCOMPARE(noticeText(form), u"Moved to Beta."_s);
    // The list shown stays the one shown.
    QCOMPARE(lists.h.selectedEntry(), u"<-- Default -->"_s);
}

void TestMoving::dropFromAnotherProgram_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<bool>("asFile");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("listAfter");
    QTest::addColumn<QString>("said");
    // One character more than the 250 an item may hold, the smallest length that is refused.
    const QString longLine(251, u'x');
    // The empty line gives no item. The two spaces before "bread" are kept after the mark, and "#
    // eggs" does not get a second mark, which leaves three items.
    QTest::newRow("lines of a browser's text")
        << QByteArray("#  a\r\n") << false << u"milk\r\n\r\n  bread\n#  eggs"_s
        << u"#  a\r\n#  milk\r\n#    bread\r\n#  eggs"_s << u"Items added: 3."_s;
    // The refused line does not stop the rest: "milk" is still added, and the notice counts both.
    QTest::newRow("a line longer than an item is refused, never cut")
        << QByteArray("#  a\r\n") << false << u"milk\n"_s + longLine << u"#  a\r\n#  milk"_s
        << u"Items added: 1. Not added: 1 (an item holds at most 250 characters, and a full list "
           u"takes no more)."_s;
    // The bytes for "é" and "ã" are the same in Latin-1 and Windows-1252, and as written here they
    // are not valid UTF-8. The line break at the end of the file adds no empty item.
    QTest::newRow("a file manager's text file, Windows-1252")
        << QByteArray("#  a\r\n") << true << u"caf\u00e9\r\np\u00e3o\r\n"_s
        << u"#  a\r\n#  caf\u00e9\r\n#  p\u00e3o"_s << u"Items added: 2."_s;
    // Add's rule: a list past 60,000 characters takes nothing more.
    const QByteArray full = "#  " + QByteArray(60001, 'f');
    // The list is 60,004 characters long with its mark, already past the limit, so even a short
    // item is refused.
    QTest::newRow("a full list takes none, and says so")
        << full << false << u"milk\nbread"_s << QString::fromLatin1(full)
        << u"Items added: 0. Not added: 2 (an item holds at most 250 characters, and a full list "
           u"takes no more)."_s;
}

void TestMoving::dropFromAnotherProgram()
{
    QFETCH(QByteArray, list);
    QFETCH(bool, asFile);
    QFETCH(QString, text);
    QFETCH(QString, listAfter);
    QFETCH(QString, said);
    Harness h;
    h.writeFile(defaultFile, list);
    QTemporaryDir elsewhere;
    Form1 &form = h.show();
    QMimeData data;
    if (asFile) {
        const QString path = elsewhere.filePath(u"notes.txt"_s);
        // `toLatin1` writes one byte per character, which makes this a file in an encoding other
        // than the UTF-8 of the lists.
        writeBytes(path, text.toLatin1());
        data.setUrls({QUrl::fromLocalFile(path)});
    } else {
        data.setText(text);
    }
    QWidget *viewport = listBox(form)->viewport();
    // A point at the top of the first line, yet the expected lists have the new items at the end:
    // lines from outside are added and not placed at the gap.
    const QPoint at = gapPoint(form, 0);
    // The events are sent to the viewport directly, with data not tied to any drag of the window's
    // own. That is how a drop from another program looks to it.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    // Checked before the drop, as a real drag whose entry is refused would not lead to a drop
    // there.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(form.listText(), listAfter);
    QCOMPARE(noticeText(form), said);
}

QTEST_MAIN(TestMoving)
#include "tst_moving.moc"
