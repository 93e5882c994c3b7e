// Finding a text in the list, letter case and accents aside, at its place in the text shown.

#include "lists/findtext.h"

#include <QTest>

using namespace lists;
using namespace Qt::StringLiterals;

// Checks the search at two levels: findText() over one string, and a TextFinder built from a
// string or from separate lines. Positions and lengths are counted in UTF-16 units of the text as
// shown, not of its folded form, so a match can be longer or shorter than its needle. Each table
// function fills the rows for the test of the same name, and farInALargeText() uses one finder for
// several searches over a long text.
class TestFindText : public QObject
{
    Q_OBJECT

private slots:
    void find_data();
    void find();
    void farInALargeText();
    void foldedNeedle_data();
    void foldedNeedle();
};

void TestFindText::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("wrapped");

    // The parameters turn plain literals such as 0 and 12 into qsizetype. Streamed directly they
    // would be int, which does not fit the column's type.
    const auto row = [](const char *name, const QString &text, const QString &needle,
                        qsizetype from, bool backwards, qsizetype position, qsizetype length,
                        bool wrapped = false) {
        QTest::newRow(name) << text << needle << from << backwards << position << length << wrapped;
    };
    // The lines start at 0, 9 and 19, each item three further on, so the words stand at 3, 12 and
    // 22, and the whole text is 28 long.
    const QString milk = u"#  milk\r\n#  bread\r\n#  Milk\r\n"_s;
    row("letter case", milk, u"BREAD"_s, 0, false, 12, 5);
    row("accented text, plain needle", u"#  um pão\r\n"_s, u"pao"_s, 0, false, 6, 3);
    row("plain text, accented needle", u"#  Pao doce\r\n"_s, u"pão"_s, 0, false, 3, 3);
    row("upper-case needle, accented text", u"#  pão\r\n"_s, u"PAO"_s, 0, false, 3, 3);
    row("decomposed text, its mark taken along", u"#  cafe\u0301 com leite"_s, u"café"_s, 0, false,
        3, 5);
    row("decomposed text, plain needle", u"#  cafe\u0301!"_s, u"cafe"_s, 0, false, 3, 5);
    row("decomposed needle, precomposed text", u"#  café!"_s, u"cafe\u0301"_s, 0, false, 3, 4);
    row("two marks on one letter", u"o\u0302\u0323 x"_s, u"Ô"_s, 0, false, 0, 3);
    row("marks that begin the text stay out", u"\u0301pao"_s, u"pao"_s, 0, false, 1, 3);
    row("sharp s as ss", u"#  Straße"_s, u"STRASSE"_s, 0, false, 3, 6);
    row("capital sharp s", u"STRAẞE"_s, u"strasse"_s, 0, false, 0, 6);
    // Folded, the text reads "mass" and holds "as", but that match would end halfway through the
    // ß. No range of the shown text corresponds to it, so it does not count.
    row("no match inside one sharp s", u"Maß"_s, u"as"_s, 0, false, -1, 0);
    row("ligature as its letters", u"a ﬁsh"_s, u"FISH"_s, 0, false, 2, 3);
    row("after a pair of surrogates", u"😀 pão 😀"_s, u"PAO"_s, 0, false, 3, 3);
    row("a letter outside the first plane", u"x 𝐀bc"_s, u"abc"_s, 0, false, 2, 4);
    row("at the place given", milk, u"milk"_s, 3, false, 3, 4);
    // Forwards, a match may begin at the given place itself: from 3 finds 3, while from 4 goes on
    // to 22.
    row("after the place given", milk, u"milk"_s, 4, false, 22, 4);
    row("wrapping at the end", milk, u"milk"_s, 23, false, 3, 4, true);
    row("from the very end", milk, u"bread"_s, milk.size(), false, 12, 5, true);
    row("backwards", milk, u"milk"_s, 22, true, 3, 4);
    // Backwards, a match has to begin before the given place but may end after it. From 23 the one
    // at 22 to 26 counts; from 22 it does not, and the answer is 3.
    row("backwards takes a match reaching past the place", milk, u"milk"_s, 23, true, 22, 4);
    row("backwards wraps at the start", milk, u"milk"_s, 3, true, 22, 4, true);
    row("backwards from the end", milk, u"milk"_s, milk.size(), true, 22, 4);
    row("backwards over a decomposed letter", u"cafe\u0301 cafe\u0301"_s, u"CAFÉ"_s, 6, true, 0, 5);
    row("no match", milk, u"butter"_s, 0, false, -1, 0);
    row("no match backwards", milk, u"butter"_s, 5, true, -1, 0);
    // The needle folds to nothing, and is answered like an empty one.
    row("a needle of accents alone", u"cafe\u0301"_s, u"\u0301"_s, 0, false, -1, 0);
    row("an empty needle", milk, QString(), 0, false, -1, 0);
    row("an empty text", QString(), u"milk"_s, 0, false, -1, 0);
    row("a needle longer than the text", u"pão"_s, u"pão doce"_s, 0, true, -1, 0);
    row("a place beyond the text", milk, u"milk"_s, 1000, false, 3, 4, true);
}

void TestFindText::find()
{
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(qsizetype, from);
    QFETCH(bool, backwards);
    QFETCH(qsizetype, position);
    QFETCH(qsizetype, length);
    QFETCH(bool, wrapped);

    const FindDirection direction = backwards ? FindDirection::Backward : FindDirection::Forward;
    const TextMatch match = findText(text, needle, from, direction);
    QCOMPARE(match.position, position);
    QCOMPARE(match.length, length);
    QCOMPARE(match.wrapped, wrapped);

    // The list's lines, never joined, answer with the same places in their text.
    const TextFinder lines(text.split(u"\r\n"_s));
    // Each break between lines counts as two units. The milk text splits into 7, 8, 7 and 0 units
    // with three breaks: 22 + 6 = 28.
    QCOMPARE(lines.textLength(), text.size());
    const TextMatch inLines = lines.find(needle, from, direction);
    QCOMPARE(inLines.position, position);
    QCOMPARE(inLines.length, length);
    QCOMPARE(inLines.wrapped, wrapped);
}

void TestFindText::farInALargeText()
{
    // Every line holds characters whose folds differ in length, so a wrong place adds up.
    const QString line = u"#  Pão, cafe\u0301, Straße, ﬁgo, 😀\r\n"_s;
    const int lines = 50000;
    QString text;
    text.reserve(line.size() * lines + 16);
    for (int i = 0; i < lines; ++i)
        text += line;
    // Where the last line will begin, taken before it is added.
    const qsizetype last = text.size();
    text += u"#  Açúcar"_s;

    const TextFinder finder(text);
    TextMatch match = finder.find(u"ACUCAR"_s, 0, FindDirection::Forward);
    QCOMPARE(match.position, last + 3);
    QCOMPARE(match.length, 6);

    // The start of the last repeated line, from which the expected places below are counted.
    const qsizetype lastLine = last - line.size();
    match = finder.find(u"strasse"_s, last, FindDirection::Backward);
    QCOMPARE(match.position, lastLine + line.indexOf(u"Straße"));
    QCOMPARE(match.length, 6);
    match = finder.find(u"FIGO"_s, lastLine, FindDirection::Forward);
    QCOMPARE(match.position, lastLine + line.indexOf(u"ﬁgo"));
    QCOMPARE(match.length, 3);
    // The search starts at the ﬁgo of the last repeated line, past its café, and the closing line
    // has none, so it goes round to the first line.
    match = finder.find(u"café"_s, match.position, FindDirection::Forward);
    QCOMPARE(match.position, line.indexOf(u"cafe"));
    QCOMPARE(match.length, 5);
    QVERIFY(match.wrapped);
    // The same finder answers again and again.
    match = finder.find(u"PAO"_s, text.size(), FindDirection::Backward);
    QCOMPARE(match.position, lastLine + 3);
}

void TestFindText::foldedNeedle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("ascii") << u"Milk 2x"_s << u"milk 2x"_s;
    QTest::newRow("portuguese") << u"AÇÚCAR e Pão"_s << u"acucar e pao"_s;
    QTest::newRow("decomposed") << u"e\u0301E\u0300"_s << u"ee"_s;
    // Case folding gives an i and a combining dot, and the dot is then dropped like any accent.
    QTest::newRow("dotted capital I") << u"İ"_s << u"i"_s;
    // The vowel sign here is a spacing mark, part of the spelling rather than an accent, so
    // folding has to leave it in place.
    QTest::newRow("spacing vowels kept") << u"कि"_s << u"कि"_s;
}

void TestFindText::foldedNeedle()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(TextFinder::fold(text), folded);
}

QTEST_GUILESS_MAIN(TestFindText)
#include "tst_findtext.moc"
