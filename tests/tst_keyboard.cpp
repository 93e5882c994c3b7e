// The window used from the keyboard alone: where typing goes, where Tab goes, the standard
// shortcuts, the button that Enter presses in a question, and the caret that rests when idle.

#include "main_window/language.h"
#include "main_window/picturebutton.h"
#include "platform/caretblink.h"
#include "platform/dialogs.h"
#include "support/harness.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using Answer = platform::Dialogs::Answer;

namespace {

// The common start of the tests that send keys to the focused widget: QApplication::focusWidget()
// is null while no window of the application is active. A failure is recorded through qFail()
// because QVERIFY holds a bare return, which cannot compile in a function that returns a
// reference. The form is returned even then.
Form1 &shownAndActive(Harness &h)
{
    Form1 &form = h.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        QTest::qFail("the window never became active", __FILE__, __LINE__);
    return form;
}

// Gives an empty name when nothing has the focus, so that a comparison fails with a readable
// message instead of a null pointer being followed.
QString focusedName()
{
    const QWidget *focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}

} // namespace

// Drives the window by keys and clicks and checks where the focus ends up and what each key did.
// Most tests build their own Harness, bring the window up through shownAndActive() and read the
// focus back by object name. Answers to questions are queued in the harness before the key or
// click that asks them, and the pending count then tells whether they were used. The tests of the
// default button and of the caret do without the harness and work on the platform classes
// directly.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void itemBoxHasTheFocus_data();
    void itemBoxHasTheFocus();
    void clickedEntryKeepsItsKeys_data();
    void clickedEntryKeepsItsKeys();
    void arrowsInTheCatalogueKeepItsFocus();
    void typingAtStartAddsAnItem();
    void tabFollowsTheLayout();
    void shortcuts_data();
    void shortcuts();
    void escapeLeavesTheHelpPage();
    void shiftF10OpensTheCatalogueMenu();
    void pictureButtonsBySpace_data();
    void pictureButtonsBySpace();
    void enterPressesTheDefaultButton_data();
    void enterPressesTheDefaultButton();
    void caretRestsUntilInput_data();
    void caretRestsUntilInput();
};

// The row's name is also its data: the test picks the action by comparing this text, so a name
// changed here must be changed there too.
void TestKeyboard::itemBoxHasTheFocus_data()
{
    QTest::addColumn<QString>("after");
    for (const char *after :
         {"start", "Add", "New List", "Ctrl+N", "New List cancelled", "Recover", "Clear",
          "Language", "help shown", "help hidden", "Del", "Print", "About"})
        QTest::newRow(after) << QString::fromLatin1(after);
}

// Moves the focus away, carries out one action and expects the focus back in Text1. The "start"
// row skips the first two steps and checks the window as it comes up.
void TestKeyboard::itemBoxHasTheFocus()
{
    QFETCH(QString, after);
    Harness h;
    h.writeFile(QStringLiteral("work.mv3"), "#  one\r\n");
    Form1 &form = shownAndActive(h);
    if (after != QLatin1String("start")) {
        // Somewhere else first, as the user's last click or Tab would leave it.
        named<QListWidget>(form, "List1")->setFocus();
        // Without this wait the last check could pass simply because the focus had never left
        // Text1.
        QTRY_COMPARE(focusedName(), QStringLiteral("List1"));
    }
    if (after == QLatin1String("Add")) {
        QTest::keyClicks(named<QPlainTextEdit>(form, "Text1"), QStringLiteral("milk"));
        QTest::mouseClick(named<QPushButton>(form, "Command1"), Qt::LeftButton);
    } else if (after == QLatin1String("New List")) {
        // Queued before the click, because the question is asked and answered while the click is
        // still being handled: the new file name is compared right after it.
        h.dialogs.answerInput(QStringLiteral("shop"));
        QTest::mouseClick(named<QPushButton>(form, "Command10"), Qt::LeftButton);
        QCOMPARE(form.arquivo(), QStringLiteral("shop.mv3"));
    } else if (after == QLatin1String("Ctrl+N")) {
        h.dialogs.answerInput(QStringLiteral("shop"));
        // Sent to the widget that has the focus, here the catalogue, so the shortcut must work
        // from there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(form.arquivo(), QStringLiteral("shop.mv3"));
    } else if (after == QLatin1String("New List cancelled")) {
        h.dialogs.answerInput(QString()); // Escape
        QTest::mouseClick(named<QPushButton>(form, "Command10"), Qt::LeftButton);
    } else if (after == QLatin1String("Del")) {
        QTest::mouseClick(named<QPushButton>(form, "Command2"), Qt::LeftButton);
    } else if (after == QLatin1String("Print")) {
        // The printout goes to a file in the harness's own folder.
        h.printer.outputFile = h.path(QStringLiteral("print.pdf"));
        QTest::mouseClick(named<QPushButton>(form, "Command9"), Qt::LeftButton);
    } else if (after == QLatin1String("About")) {
        // The about window is modal and holds up the click until it is closed. The timer is
        // therefore set first and fires from inside that window's event loop.
        QTimer::singleShot(0, [] {
            if (QWidget *about = QApplication::activeModalWidget())
                about->close();
        });
        QTest::mouseClick(named<PictureButton>(form, "Command5"), Qt::LeftButton);
    } else if (after == QLatin1String("Language")) {
        QTest::mouseClick(named<QPushButton>(form, "Command7"), Qt::LeftButton);
        QCOMPARE(form.idioma(), 2);
    } else if (after.startsWith(QLatin1String("help"))) {
        // One click shows the help page and leaves ajuda() at 1; the "help hidden" row clicks
        // again and expects 0.
        QTest::mouseClick(named<PictureButton>(form, "Command6"), Qt::LeftButton);
        if (after == QLatin1String("help hidden"))
            QTest::mouseClick(named<PictureButton>(form, "Command6"), Qt::LeftButton);
        QCOMPARE(form.ajuda(), after == QLatin1String("help shown") ? 1 : 0);
    } else if (after == QLatin1String("Recover")) {
        QTest::mouseClick(named<QPushButton>(form, "Command8"), Qt::LeftButton);
    } else if (after == QLatin1String("Clear")) {
        QTest::mouseClick(named<PictureButton>(form, "Command3"), Qt::LeftButton);
    }
    // Offscreen, the window is not made active again once the about window is gone: the
    // control that gets the focus when it is.
    if (after == QLatin1String("About"))
        QCOMPARE(form.focusWidget()->objectName(), QStringLiteral("Text1"));
    else
        QCOMPARE(focusedName(), QStringLiteral("Text1"));
}

// Key 0 is no key of Qt's and marks the rows that type text. The other rows carry the Qt::Key
// value as an int.
void TestKeyboard::clickedEntryKeepsItsKeys_data()
{
    QTest::addColumn<bool>("goneFirst"); // the list shown deleted elsewhere before the click
    QTest::addColumn<int>("key");        // 0: "milk" typed
    QTest::newRow("typing") << false << 0;
    QTest::newRow("typing, the list shown gone first") << true << 0;
    QTest::newRow("Delete") << false << int(Qt::Key_Delete);
    QTest::newRow("F2") << false << int(Qt::Key_F2);
    QTest::newRow("Down") << false << int(Qt::Key_Down);
}

// Clicks an entry of the catalogue and then uses the keyboard without moving the focus. Typed text
// must land in the item box, while Delete, F2 and Down must still act on the entry clicked.
void TestKeyboard::clickedEntryKeepsItsKeys()
{
    QFETCH(bool, goneFirst);
    QFETCH(int, key);
    Harness h;
    h.writeFile(QStringLiteral("gone.mv3"), "#  one\r\n");
    h.writeFile(QStringLiteral("work.mv3"), "#  one\r\n");
    // Comes after "work" in the catalogue, so that Down has an entry to move to.
    h.writeFile(QStringLiteral("zoo.mv3"), "#  two\r\n");
    Form1 &form = shownAndActive(h);
    if (goneFirst) {
        QVERIFY(form.showListFile(QStringLiteral("gone.mv3")));
        QVERIFY(QFile::remove(h.path(QStringLiteral("gone.mv3"))));
        // The window notices the removal by itself some time later, hence the long limit. An empty
        // arquivo() means that no list is shown any more.
        QTRY_VERIFY_WITH_TIMEOUT(form.arquivo().isEmpty(), 30000);
    }
    h.clickEntry(QStringLiteral("work"));
    QCOMPARE(form.arquivo(), QStringLiteral("work.mv3"));
    switch (key) {
    case 0:
        // The focused widget is looked up once, before the first letter, so all four letters are
        // sent to the widget that had the focus after the click. The Return below looks it up
        // again and goes to Text1.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("milk"));
        QCOMPARE(focusedName(), QStringLiteral("Text1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(form.listText(), QStringLiteral("#  one\r\n#  milk"));
        // The rest of the function sends a single key and has nothing to do for typed text.
        return;
    case Qt::Key_Delete:
        // Answered with No, so the list stays: only the question itself is of interest.
        h.dialogs.answerMessage(Answer::No);
        break;
    case Qt::Key_F2:
        h.dialogs.answerInput(QString());
        break;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    // Shows that Delete and F2 asked their question, since the queued answer was taken. For Down
    // nothing was queued.
    QCOMPARE(h.dialogs.pending(), 0);
    // value(0) gives an empty record when nothing was asked, so a missing question fails the
    // comparison instead of reading outside the list.
    if (key == Qt::Key_Delete)
        QCOMPARE(h.dialogs.asked.value(0).text, language::deleteQuestion());
    // The name is offered without its ".mv3" ending.
    if (key == Qt::Key_F2)
        QCOMPARE(h.dialogs.asked.value(0).defaultText, QStringLiteral("work"));
    if (key == Qt::Key_Down)
        QCOMPARE(form.arquivo(), QStringLiteral("zoo.mv3"));
}

// Unlike a click on an entry, moving by arrows leaves the focus in the catalogue. The first Down
// shows work.mv3 and the second zoo.mv3, which needs the focus to survive the first change of
// list.
void TestKeyboard::arrowsInTheCatalogueKeepItsFocus()
{
    Harness h;
    h.writeFile(QStringLiteral("work.mv3"), "#  one\r\n");
    h.writeFile(QStringLiteral("zoo.mv3"), "#  two\r\n");
    Form1 &form = shownAndActive(h);
    auto *list = named<QListWidget>(form, "List1");
    list->setFocus();
    QTRY_COMPARE(focusedName(), QStringLiteral("List1"));
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(form.arquivo(), QStringLiteral("work.mv3"));
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(form.arquivo(), QStringLiteral("zoo.mv3"));
    QCOMPARE(focusedName(), QStringLiteral("List1"));
}

// Nothing is clicked or given the focus here: the keys go to whatever the window focused by
// itself.
void TestKeyboard::typingAtStartAddsAnItem()
{
    Harness h;
    shownAndActive(h);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("milk"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(h.window->listText().contains(QStringLiteral("milk")));
}

// Walks the whole ring of controls with Tab, then back with Shift+Tab, and compares both walks
// with one list. A QPlainTextEdit keeps Tab for its text by default, so Text1 and Text3 must be
// set to let it move the focus.
void TestKeyboard::tabFollowsTheLayout()
{
    Harness h;
    shownAndActive(h);
    // By rows from the top, each from the left: the list text and the catalogue beside it,
    // New List, the item box, Add and Remove, help, about and exit, the link, then the bottom
    // row with clear at its right end.
    const QStringList layout{
        QStringLiteral("Text1"),    QStringLiteral("Command1"),  QStringLiteral("Command2"),
        QStringLiteral("Command6"), QStringLiteral("Command5"),  QStringLiteral("Command4"),
        QStringLiteral("Label6"),   QStringLiteral("Command8"),  QStringLiteral("Command9"),
        QStringLiteral("Command7"), QStringLiteral("Command3"),  QStringLiteral("Text3"),
        QStringLiteral("List1"),    QStringLiteral("Command10"), QStringLiteral("Text1")};
    // The starting control is recorded before any key is sent, so the 15 names of the layout take
    // 14 presses. Text1 stands at both ends because the ring closes there.
    QStringList forward{focusedName()};
    for (qsizetype i = 1; i < layout.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward.append(focusedName());
    }
    QCOMPARE(forward, layout);
    QStringList backward{focusedName()};
    for (qsizetype i = 1; i < layout.size(); ++i) {
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift still held.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward.append(focusedName());
    }
    // Turned round so that the same layout serves for both directions.
    std::reverse(backward.begin(), backward.end());
    QCOMPARE(backward, layout);
}

void TestKeyboard::shortcuts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("control");
    QTest::newRow("Ctrl+Q exits") << int(Qt::Key_Q) << true;
    QTest::newRow("Ctrl+N asks for a new list") << int(Qt::Key_N) << true;
    QTest::newRow("Ctrl+P prints") << int(Qt::Key_P) << true;
    QTest::newRow("F1 shows the help") << int(Qt::Key_F1) << false;
}

// Adds an item first, so that there is something to save or print, then sends the shortcut while
// the catalogue has the focus.
void TestKeyboard::shortcuts()
{
    QFETCH(int, key);
    QFETCH(bool, control);
    Harness h;
    h.printer.outputFile = h.path(QStringLiteral("print.pdf"));
    Form1 &form = shownAndActive(h);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("milk"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Queued for this row alone: an answer left over in another row would fail the pending check
    // at the end.
    if (key == Qt::Key_N)
        h.dialogs.answerInput(QString()); // the user thinks better of it
    // From the catalogue too: the shortcuts belong to the whole window.
    named<QListWidget>(form, "List1")->setFocus();
    QTRY_COMPARE(focusedName(), QStringLiteral("List1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                    control ? Qt::ControlModifier : Qt::NoModifier);
    switch (key) {
    case Qt::Key_Q:
        // As the Exit button: the list and the settings written, the window gone.
        QVERIFY(!form.isVisible());
        // In the file the last line ends with a line break too, which listText() leaves out.
        QCOMPARE(h.readFile(QStringLiteral("Molvane3.mv3")), QByteArray("#  milk\r\n"));
        QVERIFY(!h.storedSetting(QStringLiteral("Top")).isEmpty());
        break;
    case Qt::Key_N:
        // One question and no more: the shortcut must not fire twice.
        QCOMPARE(h.dialogs.asked.size(), 1);
        QCOMPARE(h.dialogs.asked.first().kind, Asked::Input);
        break;
    case Qt::Key_P:
        QVERIFY(QFile(h.printer.outputFile).size() > 0);
        break;
    // F1, the one row left, works as a switch: the second press hides the page again.
    default:
        QCOMPARE(form.ajuda(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(form.ajuda(), 0);
    }
    QCOMPARE(h.dialogs.pending(), 0);
}

// Escape must do nothing while no help page is shown, and otherwise bring back what F1 took away:
// Text3 visible and Text1 open for typing.
void TestKeyboard::escapeLeavesTheHelpPage()
{
    Harness h;
    Form1 &form = shownAndActive(h);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // nothing to leave
    QCOMPARE(form.ajuda(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(form.ajuda(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(form.ajuda(), 0);
    QVERIFY(named<QPlainTextEdit>(form, "Text3")->isVisible());
    QVERIFY(!named<QPlainTextEdit>(form, "Text1")->isReadOnly());
}

// As the Menu key does (the X11 platform turns that key into a menu, so it is not seen here).
void TestKeyboard::shiftF10OpensTheCatalogueMenu()
{
    Harness h;
    h.writeFile(QStringLiteral("work.mv3"), "");
    Form1 &form = shownAndActive(h);
    auto *list = named<QListWidget>(form, "List1");
    list->setFocus();
    QTRY_COMPARE(focusedName(), QStringLiteral("List1"));
    QStringList offered;
    QPoint at;
    // The menu runs its own loop: read and closed from inside it.
    QTimer watch;
    // Looks again every 10 ms, since a single shot could come before the menu is up.
    watch.setInterval(10);
    // The timer is declared after the variables this lambda writes to and so is destroyed before
    // them.
    connect(&watch, &QTimer::timeout, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (const QAction *action : menu->actions()) {
                // Hidden actions stay in the menu's list, so they are left out of the comparison.
                if (action->isVisible())
                    offered.append(action->objectName());
            }
            // Read while the menu is still open, for the comparison with the entry's position
            // below.
            at = menu->pos();
            menu->close();
        }
    });
    watch.start();
    // Sent to the window and not to the list, so that it takes the path of a real key press, on
    // which the menu request is made.
    QTest::keyClick(form.windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
    QTRY_COMPARE(offered, (QStringList{QStringLiteral("RenameList"), QStringLiteral("ListsFolder"),
                                       QStringLiteral("EarlierVersions")}));
    // At the current entry, not wherever the pointer happens to be.
    const QRect entry = list->visualItemRect(list->currentItem());
    // visualItemRect() is in the viewport's coordinates and the menu's position in the screen's,
    // so the centre is mapped before they are compared.
    QCOMPARE(at, list->viewport()->mapToGlobal(entry.center()));
}

void TestKeyboard::pictureButtonsBySpace_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("help") << QStringLiteral("Command6");
    QTest::newRow("exit") << QStringLiteral("Command4");
}

// Reaches the button by focus and presses it with Space alone. Help is seen in ajuda(), exit in
// the window being gone.
void TestKeyboard::pictureButtonsBySpace()
{
    QFETCH(QString, button);
    Harness h;
    Form1 &form = shownAndActive(h);
    auto *picture = form.findChild<PictureButton *>(button);
    picture->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(focusedName(), button);
    QTest::keyClick(picture, Qt::Key_Space);
    if (button == QLatin1String("Command6"))
        QCOMPARE(form.ajuda(), 1);
    else
        QVERIFY(!form.isVisible());
}

// The enums travel as ints, which need no metatype, and leave -1 free to mean that no default is
// given.
void TestKeyboard::enterPressesTheDefaultButton_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("defaultButton"); // -1: none given
    QTest::addColumn<int>("answer");
    using Style = platform::Dialogs::Style;
    QTest::newRow("a question defaulting to No")
        << int(Style::Question) << int(Answer::No) << int(Answer::No);
    QTest::newRow("a question without a default: Yes")
        << int(Style::Question) << -1 << int(Answer::Yes);
    QTest::newRow("yes or no, defaulting to No")
        << int(Style::YesNoExclamation) << int(Answer::No) << int(Answer::No);
    // The error box has no No button, so Enter must press Ok.
    QTest::newRow("a default the box lacks is ignored")
        << int(Style::Error) << int(Answer::No) << int(Answer::Ok);
}

// Shows a real message box through QtDialogs, presses Enter in it and compares the answer that
// message() returns.
void TestKeyboard::enterPressesTheDefaultButton()
{
    QFETCH(int, style);
    QFETCH(int, defaultButton);
    QFETCH(int, answer);
    platform::QtDialogs dialogs;
    bool found = false;
    // Set before message() is called, because that call returns only once the box is closed. The
    // timer fires from the box's own loop.
    QTimer::singleShot(0, [&found] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            found = true;
            QTest::keyClick(box, Qt::Key_Return);
        }
        // Whatever is still open is closed, so that a failure cannot leave the test waiting.
        if (QWidget *open = QApplication::activeModalWidget())
            open->close();
    });
    const std::optional<Answer> given
        = defaultButton < 0 ? std::nullopt : std::optional(Answer(defaultButton));
    const Answer pressed = dialogs.message(nullptr, QStringLiteral("Delete the list?"),
                                           platform::Dialogs::Style(style), {}, given);
    // Checked before the answer, because a box that was closed without Enter also returns one.
    QVERIFY(found);
    QCOMPARE(int(pressed), answer);
}

void TestKeyboard::caretRestsUntilInput_data()
{
    QTest::addColumn<QString>("input");
    for (const char *input : {"key", "click", "focus"})
        QTest::newRow(input) << QString::fromLatin1(input);
}

// Follows the application-wide flash time, where 0 means a caret that does not blink. It must drop
// to 0 after a spell without input, return to the desktop's value on input, drop again, and be
// given back when the CaretBlinkTimeout goes.
void TestKeyboard::caretRestsUntilInput()
{
    QFETCH(QString, input);
    const int desktops = QApplication::cursorFlashTime();
    // With blinking turned off on the desktop, rest and activity could not be told apart.
    QVERIFY(desktops > 0);
    QPlainTextEdit box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    {
        // Lives only as long as this block, so that the check after it sees what its destructor
        // leaves behind.
        const platform::CaretBlinkTimeout timeout(std::chrono::milliseconds(200));
        QTRY_COMPARE(QApplication::cursorFlashTime(), 0);

        if (input == u"key") {
            QTest::keyClick(&box, Qt::Key_A);
        } else if (input == u"click") {
            // Clicks in a scroll area arrive at its viewport, not at the box itself.
            QTest::mouseClick(box.viewport(), Qt::LeftButton);
        } else {
            // Sent by hand, since the box may already have the focus, and setFocus() would then
            // bring no event.
            QFocusEvent focusIn(QEvent::FocusIn);
            QApplication::sendEvent(&box, &focusIn);
        }
        // Compared without waiting: the blinking must be back by the time the input has been
        // handled.
        QCOMPARE(QApplication::cursorFlashTime(), desktops);
        // And it rests again after the next spell without input.
        QTRY_COMPARE(QApplication::cursorFlashTime(), 0);
    }
    // The block was left while the caret rested at 0, so this value can only come from the
    // destructor.
    QCOMPARE(QApplication::cursorFlashTime(), desktops);
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
