// Sort A to Z with no window: the order of the lines, and the step it makes.

#include "lists/listmodel.h"
#include "lists/listsort.h"

#include <QTest>

using namespace lists;
using namespace Qt::StringLiterals;

// Checks sorting at two levels. Rows of input and expected lines go through the free function
// sortedLines, which settles the order alone; then a ListModel is filled, sorted, sorted again and
// undone, which settles what a sort leaves in the undo history. The rows stand alone, while the
// model test is one sequence in which each step builds on the last.
class TestListSort : public QObject
{
    Q_OBJECT

private slots:
    void sortedLines_data();
    void sortedLines();
    void oneStepThatUndoes();
};

void TestListSort::sortedLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("letter case ignored")
        << QStringList{u"#  banana"_s, u"#  Apple"_s, u"#  cherry"_s}
        << QStringList{u"#  Apple"_s, u"#  banana"_s, u"#  cherry"_s};
    QTest::newRow("accents ignored, as Find ignores them")
        << QStringList{u"#  banana"_s, u"#  \u00c1baco"_s, u"#  abacate"_s}
        << QStringList{u"#  abacate"_s, u"#  \u00c1baco"_s, u"#  banana"_s};
    // The folded keys are ovo, oculos, ocre and oculo, so oculo comes before oculos as its prefix,
    // whichever way the accent is encoded.
    QTest::newRow("decomposed accents as precomposed")
        << QStringList{u"#  ovo"_s, u"#  o\u0301culos"_s, u"#  ocre"_s, u"#  \u00f3culo"_s}
        << QStringList{u"#  ocre"_s, u"#  \u00f3culo"_s, u"#  o\u0301culos"_s, u"#  ovo"_s};
    QTest::newRow("equal keys keep their order")
        << QStringList{u"#  p\u00e3o"_s, u"#  Pao"_s, u"#  PAO"_s}
        << QStringList{u"#  p\u00e3o"_s, u"#  Pao"_s, u"#  PAO"_s};
    // A hash with one space makes no item, so Shopping, the empty line and "# note" rise above the
    // items in their own order.
    QTest::newRow("lines that are no items keep their places at the top")
        << QStringList{u"Shopping"_s, u"#  b"_s, u""_s, u"#  a"_s, u"# note"_s}
        << QStringList{u"Shopping"_s, u""_s, u"# note"_s, u"#  a"_s, u"#  b"_s};
    QTest::newRow("an empty item first")
        << QStringList{u"#  b"_s, u"#  "_s} << QStringList{u"#  "_s, u"#  b"_s};
    QTest::newRow("done items last, sorted among themselves by their text")
        << QStringList{u"#  [x] b"_s, u"#  c"_s, u"#  [x] A"_s, u"#  d"_s}
        << QStringList{u"#  c"_s, u"#  d"_s, u"#  [x] A"_s, u"#  [x] b"_s};
    QTest::newRow("the prefix is no part of the key")
        << QStringList{u"#  b"_s, u"#  \u00a0a"_s, u"#  a"_s}
        << QStringList{u"#  \u00a0a"_s, u"#  a"_s, u"#  b"_s};
}

void TestListSort::sortedLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, sorted);
    QCOMPARE(lists::sortedLines(lines), sorted);
}

void TestListSort::oneStepThatUndoes()
{
    ListModel model;
    model.setText(u"#  c\r\n#  a\r\n#  b"_s);
    model.setCounter(7);
    QVERIFY(model.sortItems());
    QCOMPARE(model.text(), u"#  a\r\n#  b\r\n#  c"_s);
    QCOMPARE(model.counter(), 7);
    // Sorted already: no step.
    QVERIFY(!model.sortItems());
    // A single undo brings back the first order and leaves nothing more to undo: the sort made one
    // step, and neither setText nor the refused second sort made another.
    QVERIFY(model.undo());
    QCOMPARE(model.text(), u"#  c\r\n#  a\r\n#  b"_s);
    QVERIFY(!model.canUndo());
}

QTEST_GUILESS_MAIN(TestListSort)
#include "tst_listsort.moc"
