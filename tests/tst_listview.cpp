// The list box showing the list model: every edit made in the document as in the model, over
// small and grouped lists, long lines cut into parts and characters shown as stand-ins; and a
// selection in the box removed as the box itself would remove it.

#include "main_window/listbox/itemcommands.h"
#include "main_window/listbox/listdocument.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

using namespace lists;

namespace {

// Runs the same edits down two paths and compares the results. Random edits change a ListModel,
// and the steps it returns are replayed into a text box's document, which must then read as the
// model does. Selections removed through ItemCommands are compared with the same removal made by a
// plain text cursor in a clone of the document. A last test shows two boxes side by side and also
// compares caret, scroll position and the lines in view. The random generators have fixed seeds,
// so a failing round comes back on the next run.
QString itemLines(int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i)
        result.append(QStringLiteral("#  item %1 buy some milk").arg(i));
    return result.join(u"\r\n");
}

// A part may itself hold CR LF, as the result of itemLines does, so one part can add thousands of
// lines. No line end follows the last part.
QString joined(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(u"\r\n");
}

// The characters a document would take for its own, and the private-use ones standing for them.
const QString specials = QStringLiteral(u"\u2028a\u2029b\uFDD0\uFDD1\uF8F0\uF8F4\uF8F5");

void addTexts()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("small") << itemLines(60);
    QTest::newRow("grouped") << itemLines(9000);
    // Lengths one unit apart, 16384 and 16385, so that a line which just fits and one which just
    // does not are both covered.
    QTest::newRow("long lines") << joined({QStringLiteral("#  a"), QString(40000, u'x'),
                                           QStringLiteral("#  b"), QString(16384, u'y'),
                                           QString(16385, u'z')});
    QTest::newRow("grouped, with long lines and stand-ins")
        << joined({itemLines(7000), QString(50000, u'w') + specials, specials,
                   QString(16383, u'v') + QChar(u'\uF8F5'), QString(16383, u'u') + QChar(u'\uF8F4'),
                   itemLines(100)});
    QTest::newRow("stand-ins") << joined({specials, QStringLiteral("#  \uF8F4\uF8F5"), specials});
}

// The document shows what the model holds, and every paragraph knows its line.
void verifyShown(const QPlainTextEdit &box, const ListModel &model, const char *where)
{
    QVERIFY2(listdocument::text(box.document()) == model.text(), where);
    QVERIFY2(listdocument::blocksNumbered(box.document()), where);
}

// Brings the box up to date with a step the model has already made, so it must be called after the
// edit: a whole reload reads the model's text as it is now. An empty step means there is nothing
// to replay.
void show(QPlainTextEdit &box, const ListModel &model, const std::optional<ListStep> &step)
{
    if (!step)
        return;
    // One whole edit is enough to reload everything. The other edits of the step are then skipped,
    // since the model's text already holds their effect.
    if (std::any_of(step->edits.cbegin(), step->edits.cend(),
                    [](const ListEdit &edit) { return edit.whole; })) {
        listdocument::setText(&box, model.text());
        return;
    }
    for (const ListEdit &edit : step->edits)
        listdocument::applyEdit(box.document(), edit);
}

/** The list box with its item box and counter, showing a text through the item commands. */
struct ListBox
{
    explicit ListBox(const QString &text) { commands.setListText(text); }

    QPlainTextEdit box;
    QPlainTextEdit item;
    QLabel counterLabel;
    int counter = 1;
    // Declared last because members are built in the order of declaration: the boxes, the label
    // and the counter exist before the commands receive them, and the commands are destroyed
    // first.
    ItemCommands commands{&box, &item, &counterLabel, counter};
};

} // namespace

class TestListView : public QObject
{
    Q_OBJECT

private slots:
    void editsAsTheModel_data() { addTexts(); }
    void editsAsTheModel();
    void selectionRemoved_data() { addTexts(); }
    void selectionRemoved();
    void removalKeepsView_data();
    void removalKeepsView();
};

void TestListView::editsAsTheModel()
{
    QFETCH(QString, text);
    QPlainTextEdit box;
    ListModel model;
    model.setText(text);
    listdocument::setText(&box, text);
    verifyShown(box, model, "shown");

    QRandomGenerator random(7);
    // The bound is exclusive, so the + 1 lets the place after the last character be drawn too; an
    // empty list gives 0.
    const auto anyPlace
        = [&] { return model.placeAt(qsizetype(random.bounded(quint64(model.length() + 1)))); };
    for (int round = 0; round < 40; ++round) {
        std::optional<ListStep> step;
        QByteArray where = "round " + QByteArray::number(round) + ": ";
        // Draws 0 to 6: the numbered cases take 0 to 5, and 6 falls to the default, which clears
        // on rounds divisible by three and otherwise removes between two random places.
        switch (random.bounded(7)) {
        case 0: {
            const qsizetype from = random.bounded(quint64(model.length() + 1));
            const qsizetype length = random.bounded(quint64(4000));
            where += "remove " + QByteArray::number(from) + "+" + QByteArray::number(length);
            // The end is held to the text: in a list of 100 characters, 30 from 90 ends at 100,
            // not 120.
            step = model.remove(model.placeAt(from),
                                model.placeAt(std::min(model.length(), from + length)));
            break;
        }
        case 1:
            where += "add";
            step = model.add(QStringLiteral("new \uF8F5 item\r\nof two lines"));
            break;
        case 2:
            where += "undo";
            step = model.undo();
            break;
        case 3:
            where += "redo";
            step = model.redo();
            break;
        case 4: {
            const qsizetype line = random.bounded(quint64(model.lines().size()));
            where += "replace line " + QByteArray::number(line);
            step = model.replaceLine(line, QStringLiteral("#  replaced \u2028"));
            break;
        }
        case 5: {
            const qsizetype size = model.lines().size();
            const qsizetype count = 1 + random.bounded(quint64(std::min<qsizetype>(size, 5)));
            // Keeps the block inside the list: with 10 lines and a count of 3, first and to both
            // lie between 0 and 7. They may be equal, which asks for a move to the same place.
            const qsizetype first = random.bounded(quint64(size - count + 1));
            const qsizetype to = random.bounded(quint64(size - count + 1));
            where += "move " + QByteArray::number(first) + " to " + QByteArray::number(to);
            step = model.moveLines(first, count, to);
            break;
        }
        default:
            where += round % 3 == 0 ? "clear" : "remove of a part";
            if (round % 3 == 0) {
                step = model.clear();
            } else {
                ListPlace from = anyPlace();
                ListPlace to = anyPlace();
                // The two places are drawn in either order, so the earlier one is put first.
                step = model.remove(std::min(from, to), std::max(from, to));
            }
        }
        show(box, model, step);
        // Checked even when the round gave no step, since box and model must still agree then.
        verifyShown(box, model, where.constData());
        // A place and its position in the document answer each other.
        for (int i = 0; i < 5; ++i) {
            const ListPlace place = anyPlace();
            QVERIFY2(listdocument::placeAt(box.document(),
                                           listdocument::positionOf(box.document(), place))
                         == place,
                     where.constData());
        }
    }
}

void TestListView::selectionRemoved()
{
    QFETCH(QString, text);
    ListBox listBox(text);
    QPlainTextEdit &box = listBox.box;
    ItemCommands &commands = listBox.commands;

    QRandomGenerator random(11);
    for (int round = 0; round < 12; ++round) {
        // Qt counts the end of the last paragraph as a character, so the last caret position is
        // one less; an empty document gives 0.
        const int end = box.document()->characterCount() - 1;
        int from = random.bounded(end + 1);
        int to = std::min(end, from + random.bounded(5000));
        // Between an escape and its character, or a mark and its break, the box would leave
        // half a pair; the list takes the whole pair, so such ends are not compared here.
        const auto exact = [&](int position) {
            // Goes from position to list place and back. A position inside a pair has no place of
            // its own and comes back as a different number.
            return listdocument::positionOf(box.document(),
                                            listdocument::placeAt(box.document(), position))
                   == position;
        };
        if (from == to || !exact(from) || !exact(to))
            continue;
        const QString before = commands.listText();
        // Cloned before the command runs, so the expected text comes from Qt's own removal on the
        // same paragraphs while the live document is still untouched.
        std::unique_ptr<QTextDocument> alone(box.document()->clone());
        QTextCursor aloneCursor(alone.get());
        aloneCursor.setPosition(from);
        aloneCursor.setPosition(to, QTextCursor::KeepAnchor);
        aloneCursor.removeSelectedText();
        const QString expected = listdocument::text(alone.get());

        QTextCursor selection(box.document());
        // Anchor at the end and caret at the start: a selection made backwards. The test for the
        // view selects forwards.
        selection.setPosition(to);
        selection.setPosition(from, QTextCursor::KeepAnchor);
        box.setTextCursor(selection);
        commands.remove();
        QCOMPARE(commands.listText(), expected);
        QCOMPARE(commands.listTextLength(), expected.size());
        // The caret where the selection began, as the box itself leaves it.
        QVERIFY(!box.textCursor().hasSelection());
        QCOMPARE(box.textCursor().position(), from);
        QCOMPARE(listdocument::text(box.document()), expected);
        QVERIFY(listdocument::blocksNumbered(box.document()));
        // Redo follows undo, so even rounds also end with the shortened list, and the removals add
        // up from round to round.
        if (round % 2 == 0) {
            QVERIFY(commands.undo());
            QCOMPARE(listdocument::text(box.document()), before);
            QCOMPARE(commands.listText(), before);
            QVERIFY(commands.redo());
            QCOMPARE(listdocument::text(box.document()), expected);
        }
    }
}

void TestListView::removalKeepsView_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<int>("lines");
    const QString grouped = itemLines(12000);
    QTest::newRow("three pages, up to the bottom of the view") << grouped << 6000 << 72;
    QTest::newRow("a few lines inside one paragraph") << grouped << 6010 << 3;
    // 11950 + 49 is 11999, the index of the last line, so the selection stops at its start and
    // that line stays.
    QTest::newRow("up to the last lines") << grouped << 11950 << 49;
    QTest::newRow("from the first line") << grouped << 0 << 100;
    QTest::newRow("with long lines and stand-ins")
        << joined({itemLines(7000), QString(50000, u'w') + specials, specials, itemLines(5000)})
        << 6990 << 30;
}

// Removed in a shown box, a selection leaves the view where the box's own edit leaves it, and
// the text and the lines' numbers whole, however the paragraphs in view are broken up.
void TestListView::removalKeepsView()
{
    QFETCH(QString, text);
    QFETCH(int, firstLine);
    QFETCH(int, lines);
    ListBox listBox(text);
    QPlainTextEdit &box = listBox.box;
    ItemCommands &commands = listBox.commands;
    // Beside it, the same edit made in the document alone, with the scroll bar set back.
    QPlainTextEdit reference;
    ListModel model;
    model.setText(text);
    listdocument::setText(&reference, text);
    // Both boxes get the same size and are on screen before anything is measured; otherwise their
    // scroll values could not be compared.
    for (QPlainTextEdit *shown : {&box, &reference}) {
        shown->resize(300, 240);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
    }
    // Makes sure that lines do share paragraphs here, as the case is about breaking such
    // paragraphs up.
    QVERIFY(box.document()->blockCount() < model.lines().size());

    const auto select = [&](QPlainTextEdit &shown) {
        QTextCursor selection(shown.document());
        selection.setPosition(listdocument::positionOf(shown.document(), {firstLine, 0}));
        selection.setPosition(listdocument::positionOf(shown.document(), {firstLine + lines, 0}),
                              QTextCursor::KeepAnchor);
        shown.setTextCursor(selection);
        // The caret is at the end of the selection, so this scrolls the end into view, not the
        // start.
        shown.ensureCursorVisible();
        return std::pair(selection.selectionStart(), selection.selectionEnd());
    };
    const auto [from, to] = select(box);
    select(reference);
    const int scroll = reference.verticalScrollBar()->value();
    QCOMPARE(box.verticalScrollBar()->value(), scroll);
    // The positions were taken in the other box, which works because both documents were filled
    // from the same text. The model's removal runs before show is entered, as its argument.
    show(reference, model,
         model.remove(listdocument::placeAt(reference.document(), from),
                      listdocument::placeAt(reference.document(), to)));
    reference.verticalScrollBar()->setValue(scroll);

    commands.remove();
    QCOMPARE(commands.listText(), model.text());
    QCOMPARE(listdocument::text(box.document()), model.text());
    QVERIFY(listdocument::blocksNumbered(box.document()));
    QCOMPARE(box.textCursor().position(), from);
    QCOMPARE(box.verticalScrollBar()->value(), reference.verticalScrollBar()->value());
    const auto lineAt = [](const QPlainTextEdit &shown, QPoint point) {
        return listdocument::placeAt(shown.document(), shown.cursorForPosition(point).position())
            .line;
    };
    // Compares the list lines at the top and bottom edges as well, because equal scroll values
    // alone do not say which lines are in view.
    for (const QPoint point : {QPoint(2, 2), QPoint(2, box.viewport()->height() - 2)})
        QCOMPARE(lineAt(box, point), lineAt(reference, point));

    QVERIFY(commands.undo());
    QCOMPARE(listdocument::text(box.document()), text);
    QVERIFY(listdocument::blocksNumbered(box.document()));
    QVERIFY(commands.redo());
    // The model was not undone along with the box, so it still holds the text expected after the
    // redo.
    QCOMPARE(listdocument::text(box.document()), model.text());
    QVERIFY(listdocument::blocksNumbered(box.document()));
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestListView)
#include "tst_listview.moc"
