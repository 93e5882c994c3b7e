/*
 * Checks three jobs on lists of lines: the three-way merge, the adding of lines a copy has and a
 * list lacks, and the following of lines from one state of a list to the next. The small cases are
 * tables: a _data function fills rows, and the test of the same name fetches the columns by name,
 * so names and types must agree in both. Table merges run twice, on strings and on their UTF-8
 * bytes, and must give the same lines and counts. The large cases build their input in loops and
 * compare with an expected list or with sorted lines.
 */
#include "lists/linemerge.h"

#include <QTest>

using lists::addMissingLines;
using lists::mergeLines;

namespace {

// A list written as its items separated by '|'; "" is the empty list.
QStringList items(const char *text)
{
    // Split keeps empty parts, so "a||b" gives three items with a blank one between. Splitting ""
    // would give one blank item, hence the test for empty; a list of a single blank line cannot be
    // written this way.
    const QString all = QString::fromUtf8(text);
    return all.isEmpty() ? QStringList() : all.split(QLatin1Char('|'));
}

} // namespace

class TestLineMerge : public QObject
{
    Q_OBJECT

private slots:
    void merge_data();
    void merge();
    void largeListWithScatteredChanges();
    void largeListReorderedThroughout();
    void addMissing_data();
    void addMissing();
    void addMissingInALargeList();
    void followLines_data();
    void followLines();
};

void TestLineMerge::merge_data()
{
    // Values are streamed into a row in the order the columns are added here, so a new column
    // needs a value at the same place in each row.
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<QStringList>("ours");
    QTest::addColumn<QStringList>("theirs");
    QTest::addColumn<QStringList>("merged");
    QTest::addColumn<int>("conflicts");

    QTest::newRow("adds at two places")
        << items("a|b|c") << items("a|x|b|c") << items("a|b|c|y") << items("a|x|b|c|y") << 0;
    // Both sides insert into the same gap between a and c. Both lines stay, and the shared place
    // counts as one conflict.
    QTest::newRow("add and add at the same place, ours first")
        << items("a|c") << items("a|b1|c") << items("a|b2|c") << items("a|b1|b2|c") << 1;
    QTest::newRow("add against a removal elsewhere")
        << items("a|b|c") << items("a|x|b|c") << items("a|b") << items("a|x|b") << 0;
    // The insertion sits in the gap before b and the removal covers b itself. They touch but do
    // not overlap, so this is no conflict.
    QTest::newRow("add just before a line the other removed")
        << items("a|b|c") << items("a|x|b|c") << items("a|c") << items("a|x|c") << 0;
    QTest::newRow("add just after a line the other removed")
        << items("a|b|c") << items("a|c") << items("a|b|x|c") << items("a|x|c") << 0;
    QTest::newRow("removals of different lines")
        << items("a|b|c|d") << items("a|c|d") << items("a|b|c") << items("a|c") << 0;
    // Ours removes b and c, theirs c and d. The two ranges meet at c, so b, c and d all go, and
    // the overlap counts as a conflict although no text is left to choose between.
    QTest::newRow("removals that overlap remove all three")
        << items("a|b|c|d|e") << items("a|d|e") << items("a|b|e") << items("a|e") << 1;
    QTest::newRow("both remove the same line")
        << items("a|b|c") << items("a|c") << items("a|c|d") << items("a|c|d") << 0;
    QTest::newRow("both edit one line differently, both kept")
        << items("a|b|c") << items("a|B1|c") << items("a|B2|c") << items("a|B1|B2|c") << 1;
    // Text typed on one side wins over a removal on the other, whichever side typed it; the next
    // row has the sides swapped.
    QTest::newRow("edit against removal keeps the edit")
        << items("a|b|c") << items("a|c") << items("a|B|c") << items("a|B|c") << 1;
    QTest::newRow("removal against edit keeps the edit")
        << items("a|b|c") << items("a|B|c") << items("a|c") << items("a|B|c") << 1;
    QTest::newRow("move against edit of another line")
        << items("a|b|c|d") << items("b|c|d|a") << items("a|b|C|d") << items("b|C|d|a") << 0;
    // A move is a removal at the old place and an addition at the new one. The removal of a meets
    // the edit to A and gives way to it, while the a added at the end stays, so both are in the
    // result.
    QTest::newRow("move against edit of the moved line keeps both")
        << items("a|b|c|d") << items("b|c|d|a") << items("A|b|c|d") << items("A|b|c|d|a") << 1;
    QTest::newRow("empty base, both wrote")
        << items("") << items("a|b") << items("c") << items("a|b|c") << 1;
    QTest::newRow("empty base, both wrote the same")
        << items("") << items("a|b") << items("a|b") << items("a|b") << 0;
    // Theirs adds c after b, outside the two lines ours removed, so c is left alone in the list
    // without a conflict.
    QTest::newRow("everything removed on one side, added to on the other")
        << items("a|b") << items("") << items("a|b|c") << items("c") << 0;
    QTest::newRow("blank and comment items are lines")
        << items("a||#  |b") << items("a||#  ||b") << items("a|#  |b|c") << items("a|#  ||b|c")
        << 0;
    QTest::newRow("the same item twice is two items")
        << items("milk") << items("milk|milk") << items("milk|bread") << items("milk|milk|bread")
        << 1;
    // Equal items are told apart by place: ours drops the first x and theirs the last, so both go.
    // Matching by text alone could take these for the same removal and leave one x.
    QTest::newRow("each side removes one of two equal items")
        << items("x|y|x") << items("y|x") << items("x|y") << items("y") << 0;
    QTest::newRow("a repeat added beside an edit is kept")
        << items("a|b") << items("a|b|b") << items("A|b") << items("A|b|b") << 0;
    QTest::newRow("identical changes on both sides appear once")
        << items("a|b|c|d") << items("a|c|d|e") << items("a|c|d|e") << items("a|c|d|e") << 0;
    // Ours turns b and c into B, theirs turns b alone into B. The ranges differ, so it counts as a
    // conflict, but the common B is written once and c stays removed.
    QTest::newRow("same edit, and more on one side, once")
        << items("a|b|c|d") << items("a|B|d") << items("a|B|c|d") << items("a|B|d") << 1;
    QTest::newRow("only theirs changed")
        << items("a|b") << items("a|b") << items("a|x|b") << items("a|x|b") << 0;
    QTest::newRow("only ours changed")
        << items("a|b") << items("b") << items("a|b") << items("b") << 0;

    // A done mark merges as a change of its own.
    QTest::newRow("a tick against a text change, one ticked line with the new text")
        << items("#  milk|#  eggs") << items("#  [x] milk|#  eggs")
        << items("#  milk (2 l)|#  eggs") << items("#  [x] milk (2 l)|#  eggs") << 0;
    QTest::newRow("a text change against a tick, the same")
        << items("#  milk|#  eggs") << items("#  milk (2 l)|#  eggs")
        << items("#  [x] milk|#  eggs") << items("#  [x] milk (2 l)|#  eggs") << 0;
    QTest::newRow("an untick against a text change")
        << items("#  [x] a|#  b") << items("#  a|#  b") << items("#  [x] a2|#  b")
        << items("#  a2|#  b") << 0;
    QTest::newRow("both ticked, one line, beside an add")
        << items("#  a|#  b") << items("#  [x] a|#  b") << items("#  [x] a|#  b|#  c")
        << items("#  [x] a|#  b|#  c") << 0;
    // A tick gives way to a removal, unlike an edit of the text, which would bring the line back
    // and count as a conflict.
    QTest::newRow("a tick against a removal leaves it removed")
        << items("#  a|#  b") << items("#  [x] a|#  b") << items("#  b") << items("#  b") << 0;
    QTest::newRow("a removal against a tick leaves it removed")
        << items("#  a|#  b") << items("#  b") << items("#  [x] a|#  b") << items("#  b") << 0;
    QTest::newRow("an item added at the end beside a tick")
        << items("#  a|#  b") << items("#  a|#  [x] b") << items("#  a|#  b|#  c")
        << items("#  a|#  [x] b|#  c") << 0;
    QTest::newRow("ticks of two items, one on each side")
        << items("#  a|#  b") << items("#  [x] a|#  b") << items("#  a|#  [x] b")
        << items("#  [x] a|#  [x] b") << 0;
    // The tick belongs to the text it was made on: a1 keeps its mark, and a2 is not ticked along
    // with it.
    QTest::newRow("two texts of one item, one ticked, both kept")
        << items("#  a") << items("#  [x] a1") << items("#  a2") << items("#  [x] a1|#  a2") << 1;
    // Without the "#  " in front, "[x] " is ordinary text, so going from "[x] a" to "a" is a plain
    // edit of the line.
    QTest::newRow("a mark on a line that is no item is its text")
        << items("[x] a|#  b") << items("[x] a|#  B") << items("a|#  b") << items("a|#  B") << 0;
    QTest::newRow("beyond ASCII: an edit and an add, the other's tick")
        << items("#  caf\u00e9|#  \u00e7a|#  \U0001F95B")
        << items("#  caf\u00e9 au lait|#  \u00e7a|#  \U0001F95B")
        << items("#  caf\u00e9|#  [x] \u00e7a|#  \U0001F95B|#  p\u00e3o")
        << items("#  caf\u00e9 au lait|#  [x] \u00e7a|#  \U0001F95B|#  p\u00e3o") << 0;
    // In UTF-8 é is C3 A9 and è is C3 A8, with the first byte in common. The byte form of the
    // merge must still keep each line whole.
    QTest::newRow("beyond ASCII: both edit one line")
        << items("#  a|#  \u00e9|#  c") << items("#  a|#  \u00e9\u00e9|#  c")
        << items("#  a|#  \u00e8|#  c") << items("#  a|#  \u00e9\u00e9|#  \u00e8|#  c") << 1;
}

void TestLineMerge::merge()
{
    QFETCH(QStringList, base);
    QFETCH(QStringList, ours);
    QFETCH(QStringList, theirs);
    QFETCH(QStringList, merged);
    QFETCH(int, conflicts);

    const lists::LineMerge result = mergeLines(base, ours, theirs);
    QCOMPARE(result.lines, merged);
    QCOMPARE(result.conflicts, conflicts);
    // The tables give no figure for conflictLines; it must be 0 when nothing conflicts, and
    // otherwise just agree between the two forms.
    if (conflicts == 0)
        QCOMPARE(result.conflictLines, 0);
    // The same merge of the lines' UTF-8.
    const auto utf8 = [](const QStringList &lines) {
        QByteArrayList bytes;
        for (const QString &line : lines)
            bytes.append(line.toUtf8());
        return bytes;
    };
    // The argument type picks the overload: lists of QByteArray give a Utf8LineMerge.
    const lists::Utf8LineMerge asUtf8 = mergeLines(utf8(base), utf8(ours), utf8(theirs));
    QCOMPARE(asUtf8.lines, utf8(merged));
    QCOMPARE(asUtf8.conflicts, conflicts);
    QCOMPARE(asUtf8.conflictLines, result.conflictLines);
}

// Many hunks on both sides, far apart and side by side, each applied at its own place.
void TestLineMerge::largeListWithScatteredChanges()
{
    QStringList base;
    for (int i = 0; i < 5000; ++i)
        base.append(QStringLiteral("item %1").arg(i % 700)); // repeats, as real lists have
    QStringList ours = base;
    QStringList theirs = base;
    QStringList expected = base;
    // From the end, so earlier indices stay valid: ours edits every 50th line, theirs adds
    // after every 50th + 10th, and removes every 50th + 30th.
    for (qsizetype i = base.size() - 50; i >= 0; i -= 50) {
        theirs.removeAt(i + 30);
        expected.removeAt(i + 30);
        theirs.insert(i + 11, QStringLiteral("theirs %1").arg(i));
        expected.insert(i + 11, QStringLiteral("theirs %1").arg(i));
        ours[i] = QStringLiteral("ours %1").arg(i);
        expected[i] = QStringLiteral("ours %1").arg(i);
    }
    const lists::LineMerge result = mergeLines(base, ours, theirs);
    // Changes of the two sides lie at least ten lines apart, so none may be reported as a
    // conflict, even with texts that recur every 700 lines.
    QCOMPARE(result.conflicts, 0);
    QCOMPARE(result.lines, expected);
}

// Changed everywhere, a list is no longer diffed line by line (that takes hours at this size):
// the merge still keeps every line of both sides.
void TestLineMerge::largeListReorderedThroughout()
{
    QStringList base;
    for (int i = 0; i < 30000; ++i)
        base.append(QStringLiteral("item %1").arg(i));
    QStringList ours = base;
    ours.insert(15000, QStringLiteral("typed in the window"));
    QStringList theirs(base.crbegin(), base.crend());
    QStringList merged = mergeLines(base, ours, theirs).lines;
    // removeAll returns how many it took out, so this checks that the typed line is there exactly
    // once and also leaves the rest ready to compare with theirs.
    QCOMPARE(merged.removeAll(QStringLiteral("typed in the window")), 1);
    // Order is left open here. Sorting both still shows a line that was lost or doubled.
    merged.sort();
    theirs.sort();
    QCOMPARE(merged, theirs);
}

void TestLineMerge::addMissing_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("copy");
    QTest::addColumn<QStringList>("merged");

    QTest::newRow("copy's new lines at their places")
        << items("a|b|c") << items("a|x|b|c|y") << items("a|x|b|c|y");
    // The x follows c in the copy, but the list has its own d there; the list's line comes first.
    QTest::newRow("list's lines the copy lacks stay")
        << items("a|b|c|d") << items("a|c|x") << items("a|b|c|d|x");
    QTest::newRow("an edited line: both, the list's first")
        << items("a|b|c") << items("a|B|c") << items("a|b|B|c");
    QTest::newRow("a line moved in the copy is not missing")
        << items("a|b|c") << items("b|c|a") << items("a|b|c");
    // Repeats are counted: the copy has two b and the list one, so one is added.
    QTest::newRow("a repeat the list lacks is added")
        << items("a|b") << items("a|b|b") << items("a|b|b");
    QTest::newRow("empty list takes the copy") << items("") << items("a||b") << items("a||b");
    QTest::newRow("empty copy adds nothing") << items("a|b") << items("") << items("a|b");
    // Marks are left out when lines are matched, and the list's own marks stand; only c is new.
    QTest::newRow("an item marked otherwise in the copy is not missing")
        << items("#  a|#  [x] b") << items("#  [x] a|#  b|#  c") << items("#  a|#  [x] b|#  c");
}

void TestLineMerge::addMissing()
{
    QFETCH(QStringList, list);
    QFETCH(QStringList, copy);
    QFETCH(QStringList, merged);
    QCOMPARE(addMissingLines(list, copy), merged);
}

// Long enough to be diffed in many runs of lines: each new line lands at its own place.
void TestLineMerge::addMissingInALargeList()
{
    QStringList list;
    QStringList copy;
    QStringList expected;
    for (int i = 0; i < 6000; ++i) {
        const QString line = QStringLiteral("item %1").arg(i % 700);
        list.append(line);
        expected.append(line);
        // The list keeps the 60 lines the copy lacks and gains 60 new ones, so 6060 lines are
        // expected.
        if (i % 100 != 60)
            copy.append(line);
        if (i % 100 == 10) {
            copy.append(QStringLiteral("new %1").arg(i));
            expected.append(QStringLiteral("new %1").arg(i));
        }
    }
    QCOMPARE(addMissingLines(list, copy), expected);
}

void TestLineMerge::followLines_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("followed"); // each line's place after, '*' where it was kept
    QTest::newRow("unchanged") << items("a|b|c") << items("a|b|c") << "0* 1* 2*";
    QTest::newRow("a line added above") << items("a|b|c") << items("x|a|b|c") << "1* 2* 3*";
    // A line that was not kept still gets a place: here that of the line now standing where it
    // was.
    QTest::newRow("another line changed") << items("a|b|c") << items("a|B|c") << "0* 1 2*";
    QTest::newRow("a line removed") << items("a|b|c") << items("a|c") << "0* 1 1*";
    // Places past the end fall back to the last line, 0. With nothing left, as in the next row,
    // the answer is also 0, though no line is there.
    QTest::newRow("the last lines removed") << items("a|b|c") << items("a") << "0* 0 0";
    QTest::newRow("all gone") << items("a|b") << items("") << "0 0";
    QTest::newRow("the same text twice: each its own") << items("a|a") << items("a|x|a") << "0* 2*";
}

void TestLineMerge::followLines()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QString, followed);
    QStringList got;
    for (const lists::FollowedLine &line : lists::followLines(before, after))
        got.append(QString::number(line.line) + (line.kept ? QStringLiteral("*") : QString()));
    QCOMPARE(got.join(u' '), followed);
}

// These tests handle strings and lists alone, so no application object is made. The moc include
// below is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_APPLESS_MAIN(TestLineMerge)
#include "tst_linemerge.moc"
