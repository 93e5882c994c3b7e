// Undo and redo of the item commands give back the text and the counter that were shown.

#include "lists/undohistory.h"

#include <QTest>

using lists::ListState;
using lists::UndoHistory;

namespace {

// One command or one undo/redo, and what the window shows after it.
struct Step
{
    // A bar inside a command stands for a line break. The two "-none" forms expect that there is
    // nothing to undo or redo, so the state shown must stay as it was.
    QString command; // add:ITEM, remove:FROM:LENGTH, clear, recover:FILE TEXT, undo, redo,
                     // undo-none, redo-none
    ListState shown;
};

} // namespace

// Qt Test passes column values through QVariant, which needs a meta type for both. The macro
// specialises a template and must stand at global scope, so the unnamed namespace is closed before
// it and opened again after it.
Q_DECLARE_METATYPE(ListState)
Q_DECLARE_METATYPE(QList<Step>)

namespace {

// The item commands as the window runs them, reduced to the text and the counter.
ListState add(ListState state, const QString &item)
{
    // Counted before the text is built, so the test below sees the new value. From counter 0 with
    // text already there, the item is appended without a line break; from {"#  b", 2}, adding c
    // gives "#  b\r\n#  c" and 3.
    ++state.counter;
    if (state.text.isEmpty())
        state.text = QStringLiteral("#  ");
    else
        state.text += (state.counter != 1 ? QStringLiteral("\r\n#  ") : QStringLiteral("#  "));
    state.text += item;
    return state;
}

// Sets the counter even when the text is left alone. It counts lines, not "#  " marks: "#  a|x|#
// b" gives 3, while "#  a" has 4 characters, under the limit of 8, so the old text stays and the
// counter becomes 1.
ListState recover(ListState state, const QString &fileText)
{
    state.counter = int(fileText.count(QStringLiteral("\r\n"))) + 1;
    if (fileText.size() >= 8)
        state.text = fileText;
    return state;
}

ListState run(const ListState &state, const QString &command)
{
    // An item ends at its next colon, so test items must not contain one. A recovered text may,
    // because it is cut from the whole command after the 8 characters of "recover:".
    const QStringList parts = command.split(QLatin1Char(':'));
    if (parts.at(0) == QLatin1String("add"))
        return add(state, parts.value(1));
    if (parts.at(0) == QLatin1String("remove")) {
        ListState removed = state;
        // A line break counts as two characters here: removing 6 from position 0 of "#  a\r\n#  b"
        // leaves "#  b". The counter is not touched.
        removed.text.remove(parts.at(1).toInt(), parts.at(2).toInt());
        return removed;
    }
    if (parts.at(0) == QLatin1String("clear"))
        return {QString(), 0};
    if (parts.at(0) == QLatin1String("recover"))
        return recover(state, command.mid(8));
    // Ends the program and does not return, so a misspelt command cannot pass as a step without
    // effect.
    qFatal("unknown command");
}

QString crlf(const char *text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('|'), QStringLiteral("\r\n"));
}

// The command goes through crlf() as well, since recover carries a whole file text with breaks in
// it.
Step shows(const char *command, const char *text, int counter)
{
    return {crlf(command), {crlf(text), counter}};
}

} // namespace

class TestUndoHistory : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the rows for undoRedo() by the "_data" suffix, so the two names must change
    // together.
    void undoRedo_data();
    void undoRedo();
    void clearForgetsEverything();
};

void TestUndoHistory::undoRedo_data()
{
    QTest::addColumn<ListState>("start");
    QTest::addColumn<QList<Step>>("steps");

    const ListState twoItems{crlf("#  a|#  b"), 2};

    QTest::newRow("undo and redo an add")
        << ListState{QStringLiteral("#  milk"), 1}
        << QList<Step>{
               shows("add:bread", "#  milk|#  bread", 2), shows("undo", "#  milk", 1),
               shows("undo-none", "#  milk", 1),          shows("redo", "#  milk|#  bread", 2),
               shows("redo-none", "#  milk|#  bread", 2),
           };
    QTest::newRow("undo of clear gives the counter back")
        << twoItems
        << QList<Step>{
               shows("clear", "", 0),         shows("add:c", "#  c", 1), shows("undo", "", 0),
               shows("undo", "#  a|#  b", 2), shows("redo", "", 0),      shows("redo", "#  c", 1),
           };
    // After the removal one line is left but the counter is still 2, so the next add makes it 3.
    // The counter therefore has to be stored with each step; it can't be worked out from the text.
    QTest::newRow("remove keeps the counter, undo too") << twoItems
                                                        << QList<Step>{
                                                               shows("remove:0:6", "#  b", 2),
                                                               shows("add:c", "#  b|#  c", 3),
                                                               shows("undo", "#  b", 2),
                                                               shows("undo", "#  a|#  b", 2),
                                                           };
    QTest::newRow("remove of part of an item") << twoItems
                                               << QList<Step>{
                                                      shows("remove:3:1", "#  |#  b", 2),
                                                      shows("undo", "#  a|#  b", 2),
                                                      shows("redo", "#  |#  b", 2),
                                                  };
    // Undoing y and then adding z starts a new branch: y can't be redone, but x, which came before
    // the branch, can still be undone.
    QTest::newRow("a new command after undo drops the redo steps")
        << ListState{}
        << QList<Step>{
               shows("add:x", "#  x", 1),
               shows("add:y", "#  x|#  y", 2),
               shows("undo", "#  x", 1),
               shows("add:z", "#  x|#  z", 2),
               shows("redo-none", "#  x|#  z", 2),
               shows("undo", "#  x", 1),
               shows("undo", "", 0),
               shows("undo-none", "", 0),
           };
    QTest::newRow("recover brings back the file, undo the edits")
        << twoItems
        << QList<Step>{
               shows("add:c", "#  a|#  b|#  c", 3),
               shows("recover:#  a|x|#  b", "#  a|x|#  b", 3),
               shows("undo", "#  a|#  b|#  c", 3),
               shows("redo", "#  a|x|#  b", 3),
           };
    // Only the counter differs, 5 before and 1 after, and that alone must count as a step. The
    // start value of 5 does not match the two lines, so the last undo can only get it from the
    // history.
    QTest::newRow("recover of a short file changes only the counter")
        << ListState{crlf("#  a|#  b"), 5}
        << QList<Step>{
               shows("recover:#  a", "#  a|#  b", 1),
               shows("add:c", "#  a|#  b|#  c", 2),
               shows("undo", "#  a|#  b", 1),
               shows("undo", "#  a|#  b", 5),
           };
    // A removal of length 0 and a second clear give equal states before and after. push() must
    // leave no step for them, or an undo would appear to do nothing.
    QTest::newRow("a command that changed nothing is no step")
        << twoItems
        << QList<Step>{
               shows("remove:2:0", "#  a|#  b", 2),
               shows("undo-none", "#  a|#  b", 2),
               shows("clear", "", 0),
               shows("clear", "", 0),
               shows("undo", "#  a|#  b", 2),
               shows("undo-none", "#  a|#  b", 2),
           };
    QTest::newRow("all the way back and forth over a mix")
        << ListState{QStringLiteral("#  a"), 1}
        << QList<Step>{
               shows("add:b", "#  a|#  b", 2),
               shows("clear", "", 0),
               shows("add:c", "#  c", 1),
               shows("recover:#  a|#  longer", "#  a|#  longer", 2),
               shows("remove:0:6", "#  longer", 2),
               shows("undo", "#  a|#  longer", 2),
               shows("undo", "#  c", 1),
               shows("undo", "", 0),
               shows("undo", "#  a|#  b", 2),
               shows("undo", "#  a", 1),
               shows("undo-none", "#  a", 1),
               shows("redo", "#  a|#  b", 2),
               shows("redo", "", 0),
               shows("redo", "#  c", 1),
               shows("redo", "#  a|#  longer", 2),
               shows("redo", "#  longer", 2),
               shows("redo-none", "#  longer", 2),
           };
}

void TestUndoHistory::undoRedo()
{
    QFETCH(ListState, start);
    QFETCH(QList<Step>, steps);

    UndoHistory history;
    // Carries the state from step to step. Commands run on what an undo or redo last gave back,
    // not on the state of the row's previous command.
    ListState shown = start;
    for (const Step &step : steps) {
        const QByteArray where = step.command.toUtf8();
        if (step.command.startsWith(QLatin1String("undo"))
            || step.command.startsWith(QLatin1String("redo"))) {
            const bool isUndo = step.command.startsWith(QLatin1String("undo"));
            const bool expected = !step.command.endsWith(QLatin1String("-none"));
            // Asked before the call below, which moves the position in the history. Both answers
            // must agree with the expectation.
            QVERIFY2((isUndo ? history.canUndo() : history.canRedo()) == expected,
                     where.constData());
            const std::optional<ListState> state = isUndo ? history.undo() : history.redo();
            QVERIFY2(state.has_value() == expected, where.constData());
            // With nothing to undo or redo, the old state stays and is still compared below.
            if (state)
                shown = *state;
        } else {
            const ListState after = run(shown, step.command);
            history.push(shown, after);
            shown = after;
        }
        QVERIFY2(shown.text == step.shown.text, where.constData());
        QVERIFY2(shown.counter == step.shown.counter, where.constData());
    }
}

void TestUndoHistory::clearForgetsEverything()
{
    UndoHistory history;
    history.push({QString(), 0}, {QStringLiteral("#  a"), 1});
    history.push({QStringLiteral("#  a"), 1}, {QStringLiteral("#  a\r\n#  b"), 2});
    // One step back out of two leaves one on each side, so clear() has something to forget in both
    // directions.
    QVERIFY(history.undo());
    QVERIFY(history.canUndo() && history.canRedo());

    history.clear();
    QVERIFY(!history.canUndo());
    QVERIFY(!history.canRedo());
    QVERIFY(!history.undo());
    QVERIFY(!history.redo());
}

QTEST_APPLESS_MAIN(TestUndoHistory)
#include "tst_undohistory.moc"
