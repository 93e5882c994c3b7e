// Undo and redo of Add, Remove, Clear and Recover in the real window, by the real keys.

#include "support/harness.h"

#include "lists/listname.h"
#include "main_window/picturebutton.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

using Answer = platform::Dialogs::Answer;

namespace {

// A list file ends its last line with CR LF, while the text shown in the window has no break after
// the last item; hence the two forms.
const QByteArray twoItems("#  a\r\n#  b\r\n");
const QString twoItemsText = QStringLiteral("#  a\r\n#  b");

/**
 * Runs one step of a script on the window, as the user would:
 * "+x" types x into the item box and presses Enter; "~x" only types it; "erase" erases the
 * item box with Backspace; "del" selects the
 * last line of the list and presses Delete; "clear" and "recover" click their buttons;
 * "z"/"y" press Ctrl+Z/Ctrl+Y in the item box, "Z"/"Y" Ctrl+Z/Ctrl+Shift+Z in the list text.
 */
void runStep(Form1 &form, const QString &step)
{
    // Text1 is the item box and Text3 the list text of the steps described above.
    auto *box = named<QPlainTextEdit>(form, "Text1");
    auto *list = named<QPlainTextEdit>(form, "Text3");
    if (step.startsWith(u'+') || step.startsWith(u'~')) {
        box->setFocus();
        // A bare "+" types nothing and only presses Enter, which submits what the box already
        // holds.
        QTest::keyClicks(box, step.mid(1));
        if (step.startsWith(u'+'))
            QTest::keyClick(box, Qt::Key_Return);
    } else if (step == u"erase") {
        box->setFocus();
        // Ends only when the box is empty, so the cursor must stand behind the text, as it does
        // after typing.
        while (!box->toPlainText().isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
    } else if (step == u"del") {
        // Selects from the end back to the start of the last line, without the break before it.
        // With "#  a" and "#  b" the selection is "#  b", and deleting it leaves "#  a" and its
        // line break.
        QTextCursor cursor(list->document());
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        list->setTextCursor(cursor);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Delete);
    } else if (step == u"clear") {
        QTest::mouseClick(named<PictureButton>(form, "Command3"), Qt::LeftButton);
    } else if (step == u"recover") {
        QTest::mouseClick(named<QPushButton>(form, "Command8"), Qt::LeftButton);
    } else if (step == u"z" || step == u"y") {
        box->setFocus();
        // In the item box the keys serve two histories: the typing in the box and the commands on
        // the list. The data rows fix which of them goes first.
        QTest::keyClick(box, step == u"z" ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
    } else if (step == u"Z") {
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    } else if (step == u"Y") {
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
        // Leaves only this helper: the test is marked as failed, but its remaining steps still
        // run.
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

// Focus, and with it the keys, needs an active window. Where the desktop does not activate it, the
// test warns and goes on. Tests write their list files before this call, so the window opens on
// them.
Form1 &shownActive(Harness &h)
{
    Form1 &form = h.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        qWarning("window not active");
    return form;
}

// A list text of exactly `length` characters, counting CR LF as two.
QByteArray fileOfLength(int length)
{
    // For 60001 the loop stops at 59898 characters: one line of 98 and 598 more of 100 with their
    // breaks. A break makes 59900, then 101 times "y" fills up to 60001. The break at the end
    // comes on top, since the list text does not include it.
    QByteArray text;
    while (text.size() + 2 + 98 + 10 < length)
        text += (text.isEmpty() ? QByteArray() : QByteArray("\r\n")) + QByteArray(98, 'x');
    text += "\r\n";
    text += QByteArray(length - text.size(), 'y');
    return text + "\r\n";
}

} // namespace

// Drives the window by scripts of key presses and clicks, then compares the list text, the counter
// and the item box. Each test, and each data row, builds its own Harness and window, so no history
// is carried over between them.
class TestUndo : public QObject
{
    Q_OBJECT

private slots:
    void undoRedo_data();
    void undoRedo();
    void fullListStaysFull();
    void fromAnywhereInTheWindow();
    void switchingDropsHistory();
    void undoIsNotWritten();
};

void TestUndo::undoRedo_data()
{
    QTest::addColumn<QByteArray>("file");
    // The file is loaded first, then the steps run from left to right, separated by single spaces.
    // The other columns are the state after the last step; the counter is checked in the form and
    // in its label.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("box");

    const QString withC = twoItemsText + QStringLiteral("\r\n#  c");
    QTest::newRow("add undone") << twoItems << "+c z" << twoItemsText << 2 << "";
    QTest::newRow("add undone and redone") << twoItems << "+c z y" << withC << 3 << "";
    QTest::newRow("two adds undone from the list")
        << twoItems << "+c +d Z Z" << twoItemsText << 2 << "";
    QTest::newRow("one of two adds undone") << twoItems << "+c +d z" << withC << 3 << "";
    QTest::newRow("clear undone") << twoItems << "clear z" << twoItemsText << 2 << "";
    QTest::newRow("clear redone by Ctrl+Shift+Z") << twoItems << "clear Z Y"
                                                  << "" << 0 << "";
    QTest::newRow("add after clear undone twice")
        << twoItems << "clear +c z z" << twoItemsText << 2 << "";
    QTest::newRow("remove undone") << twoItems << "del z" << twoItemsText << 2 << "";
    // The counter stays at 2 although one item is left: Remove does not lower it, so undoing and
    // redoing it must not change it either.
    QTest::newRow("remove redone") << twoItems << "del Z Y"
                                   << "#  a\r\n"
                                   << 2 << "";
    // The line "x" lacks the item mark, so the loaded list leaves it out until Recover brings it
    // back. The counter includes it from the start and is 3 in both rows.
    QTest::newRow("recover undone")
        << QByteArray("#  a\r\nx\r\n#  b\r\n") << "recover z" << twoItemsText << 3 << "";
    QTest::newRow("recover redone") << QByteArray("#  a\r\nx\r\n#  b\r\n") << "recover z y"
                                    << "#  a\r\nx\r\n#  b" << 3 << "";
    // The states are a b c with 3, a b with 3, empty with 0, then d with 1. Three undos take back
    // the Add of d, the Clear and the Remove, which gives a b c and 3 again.
    QTest::newRow("mix undone step by step")
        << twoItems << "+c del clear +d z z z" << withC << 3 << "";
    // Six undos for four commands: the two left over must do nothing.
    QTest::newRow("mix undone to the loaded list")
        << twoItems << "+c del clear +d Z Z Z Z Z Z" << twoItemsText << 2 << "";
    // Undoing c leaves a redo step, which adding d throws away; the final redo must not bring c
    // back.
    QTest::newRow("a new command drops the redo steps")
        << twoItems << "+c z +d y" << twoItemsText + QStringLiteral("\r\n#  d") << 3 << "";
    QTest::newRow("nothing to undo") << twoItems << "z Z y Y" << twoItemsText << 2 << "";
    // "qr" was typed after the Add, so the first undo takes it out of the box as one step and
    // leaves the list alone. In the next row a second undo reaches the Add.
    QTest::newRow("typing in the box undone first") << twoItems << "+c ~qr z" << withC << 3 << "";
    QTest::newRow("then the list") << twoItems << "+c ~qr z z" << twoItemsText << 2 << "";
    QTest::newRow("typing redone in the box") << twoItems << "~qr z y" << twoItemsText << 2 << "qr";
    // Pressed in the list text, undo passes over the newer typing and takes back the Add.
    QTest::newRow("list undo from the list keeps the typing")
        << twoItems << "+c ~qr Z" << twoItemsText << 2 << "qr";
    // Typed and erased, what was in the box is no step once the list changed.
    QTest::newRow("typed and erased, then Clear: the list comes back")
        << twoItems << "~qr erase ~s erase clear z" << twoItemsText << 2 << "";
    QTest::newRow("typed and erased, then Remove: the line comes back")
        << twoItems << "~qr erase del z" << twoItemsText << 2 << "";
    QTest::newRow("typed and erased, then Clear, undone and redone")
        << twoItems << "~qr erase clear z y"
        << "" << 0 << "";
    // Here the Clear is newer than the typing, so undo in the box goes to the list although the
    // box still holds text.
    QTest::newRow("typed, then Clear: the Clear is undone, the text stays")
        << twoItems << "~qr clear z" << twoItemsText << 2 << "qr";
}

void TestUndo::undoRedo()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, steps);
    QFETCH(QString, text);
    QFETCH(int, counter);
    QFETCH(QString, box);
    Harness h;
    // Written before the window is shown, as the list is read from this file.
    h.writeFile(QStringLiteral("Molvane3.mv3"), file);
    Form1 &form = shownActive(h);
    for (const QString &step : steps.split(u' '))
        runStep(form, step);
    QCOMPARE(form.listText(), text);
    QCOMPARE(form.uSo, counter);
    // The label must follow each undo and redo along with the counter itself.
    QCOMPARE(named<QLabel>(form, "Label4")->text(), QString::number(counter));
    QCOMPARE(named<QPlainTextEdit>(form, "Text1")->toPlainText(), box);
}

void TestUndo::fullListStaysFull()
{
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), fileOfLength(60001));
    Form1 &form = shownActive(h);
    const QString full = form.listText();
    QCOMPARE(full.size(), 60001);
    const int loadedCounter = form.uSo;

    // The answer is prepared before the step that asks, because the message comes up during the
    // key press.
    h.dialogs.answerMessage(Answer::Ok);
    runStep(form, QStringLiteral("+x"));
    QCOMPARE(h.dialogs.asked.size(), 1); // full
    // The first undo takes back the Add and the second the Clear. The full text must return whole,
    // though typing or adding that much would be refused.
    for (const QString &step : {u"clear"_qs, u"+x"_qs, u"z"_qs, u"z"_qs})
        runStep(form, step);
    QCOMPARE(form.listText(), full);
    QCOMPARE(form.uSo, loadedCounter);

    // Back to full, Add refuses again.
    h.dialogs.answerMessage(Answer::Ok);
    runStep(form, QStringLiteral("+x"));
    // A second question shows that the limit is tested against the restored text.
    QCOMPARE(h.dialogs.asked.size(), 2);
    QCOMPARE(form.listText(), full);
    // And a redo past the clear gives room again, for the item still in the box.
    runStep(form, QStringLiteral("Y"));
    // The refused Add was no step and left the redo steps in place. The single redo before this
    // repeats the Clear alone, and Enter then adds the "x" still in the box, so the counter is 1.
    runStep(form, QStringLiteral("+"));
    QCOMPARE(form.listText(), QStringLiteral("#  x"));
    QCOMPARE(form.uSo, 1);
}

void TestUndo::fromAnywhereInTheWindow()
{
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), twoItems);
    Form1 &form = shownActive(h);
    runStep(form, QStringLiteral("+c"));
    auto *catalogue = named<QListWidget>(form, "List1");
    // Neither the catalogue nor the Add button has a text of its own to undo, so the keys must
    // reach the list's history from both.
    catalogue->setFocus();
    QTest::keyClick(catalogue, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.listText(), twoItemsText);
    auto *add = named<QPushButton>(form, "Command1");
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(form.listText(), twoItemsText + QStringLiteral("\r\n#  c"));
    QCOMPARE(named<QLabel>(form, "Label4")->text(), QStringLiteral("3"));

    // Not while the help page covers the list.
    QTest::mouseClick(named<PictureButton>(form, "Command6"), Qt::LeftButton);
    // The redone Add could be undone at this point, so the unchanged text below proves that the
    // key was ignored.
    QTest::keyClick(catalogue, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.listText(), twoItemsText + QStringLiteral("\r\n#  c"));
}

void TestUndo::switchingDropsHistory()
{
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), twoItems);
    h.writeFile(QStringLiteral("other.mv3"), "#  o\r\n");
    Form1 &form = shownActive(h);
    runStep(form, QStringLiteral("+c"));
    h.clickEntry(QStringLiteral("other"));
    QCOMPARE(form.listText(), QStringLiteral("#  o"));
    runStep(form, QStringLiteral("Z")); // nothing of the other list's history comes over
    QCOMPARE(form.listText(), QStringLiteral("#  o"));
    h.clickEntry(lists::defaultEntry());
    // Going back reloads the list with its added line but starts a new history: undo must not take
    // back the "c" from before the switch.
    runStep(form, QStringLiteral("Z"));
    QCOMPARE(form.listText(), twoItemsText + QStringLiteral("\r\n#  c"));
}

// Clear, undo and redo change the window alone; the file keeps its bytes until the window closes.
void TestUndo::undoIsNotWritten()
{
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), twoItems);
    Form1 &form = shownActive(h);
    runStep(form, QStringLiteral("clear"));
    runStep(form, QStringLiteral("z"));
    QCOMPARE(h.readFile(QStringLiteral("Molvane3.mv3")), twoItems);
    runStep(form, QStringLiteral("y"));
    QCOMPARE(h.readFile(QStringLiteral("Molvane3.mv3")), twoItems);
    QVERIFY(form.close());
    // Closing writes the state after the redo. An empty list is stored as a single line break, not
    // as a file without bytes.
    QCOMPARE(h.readFile(QStringLiteral("Molvane3.mv3")), QByteArray("\r\n"));
}

// Needs a full application, as the tests show real widgets and send them keys.
QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
