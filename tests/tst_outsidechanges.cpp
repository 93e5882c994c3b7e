// What the window does with what other programs do to the list it shows, decided without it.

#include "lists/outsidechanges.h"

#include <QTest>

using lists::Encoding;
using lists::LineEnd;
using lists::NamedBytes;
using lists::OutsideChange;
using lists::OutsideChangeList;
using lists::OutsideChanges;
using lists::ShownState;
using Apart = OutsideChanges::Apart;
using OnChange = OutsideChanges::OnChange;
using OnGone = OutsideChanges::OnGone;

namespace {

// A list file written as its items separated by '|', each ending in CR LF; "" is empty.
QByteArray file(const char *items)
{
    // "a|b" gives "#  a" and "#  b", each with CR LF, 12 bytes in all.
    QByteArray bytes;
    for (const QByteArray &item : QByteArray(items).split('|')) {
        // Splitting "" gives one empty piece, which is left out here so that "" makes an empty
        // file. For the same reason an empty item cannot be written this way.
        if (!item.isEmpty())
            bytes += "#  " + item + "\r\n";
    }
    return bytes;
}

// The same items as the window holds them, joined by CR LF.
QString text(const char *items)
{
    // The marks stay and only the last CR LF goes: "milk|bread" gives "#  milk", CR LF, "#
    // bread". At least one item is needed, as chopped(2) must have two characters to take off.
    return QString::fromUtf8(file(items)).chopped(2);
}

// The same with LF line ends.
QByteArray lf(const char *items)
{
    return file(items).replace("\r\n", "\n");
}

} // namespace

// Each test passes plain values to one static function of OutsideChanges and compares what comes
// back, so a rule can be tried without opening a file or a window.
class TestOutsideChanges : public QObject
{
    Q_OBJECT

private slots:
    void onChange_data();
    void onChange();
    void onGone_data();
    void onGone();
    void takeNewest_data();
    void takeNewest();
    void merge_data();
    void merge();
    void mergeIntoFile_data();
    void mergeIntoFile();
    void renamedTo_data();
    void renamedTo();
};

// The rows fill a ShownState in this order: whether a load is under way, two texts that differ
// once the list has been changed in the window, and whether a version is still to be kept apart.
void TestOutsideChanges::onChange_data()
{
    QTest::addColumn<ShownState>("window");
    QTest::addColumn<OnChange>("action");

    const QString milk = text("milk");
    const QString both = text("milk|bread");
    QTest::newRow("unchanged: read again")
        << ShownState{false, milk, milk, false} << OnChange::Reload;
    QTest::newRow("changed: merged") << ShownState{false, milk, both, false} << OnChange::Merge;
    // The two texts are equal, so there is nothing to merge. The last flag does not matter here,
    // whereas onGone() answers WriteBack when it is set.
    QTest::newRow("all undone: read again")
        << ShownState{false, both, both, true} << OnChange::Reload;
    // The two empty texts are equal and would mean Reload as in the first row, so the load under
    // way has to be looked at before them.
    QTest::newRow("while a load is under way") << ShownState{true, {}, {}, false} << OnChange::Wait;
}

void TestOutsideChanges::onChange()
{
    QFETCH(ShownState, window);
    QFETCH(OnChange, action);
    QCOMPARE(OutsideChanges::onChange(window), action);
}

// The file of the list shown has gone. The answer depends on whether the window holds anything the
// file did not, whether the file was found under another name, and whether it is the default list.
void TestOutsideChanges::onGone_data()
{
    QTest::addColumn<ShownState>("window");
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<OnGone>("action");

    const QString milk = text("milk");
    const QString both = text("milk|bread");
    const ShownState unchanged{false, milk, milk, false};
    const ShownState changed{false, milk, both, false};
    // The texts are equal, but a version still has to be kept apart, so this state counts as
    // having something to lose.
    const ShownState unkept{false, milk, milk, true};
    QTest::newRow("a list, unchanged") << unchanged << false << false << OnGone::Leave;
    // The default list is read again where another list is left: being the default matters only
    // while nothing is changed, as the rows with changes are written back in both cases.
    QTest::newRow("the default list, unchanged") << unchanged << false << true << OnGone::ReadAgain;
    QTest::newRow("a list with changes") << changed << false << false << OnGone::WriteBack;
    QTest::newRow("the default list with changes") << changed << false << true << OnGone::WriteBack;
    QTest::newRow("renamed, unchanged") << unchanged << true << false << OnGone::FollowRename;
    // With a new name known, changes in the window are no reason to write the old file again. Only
    // a version still to be kept apart is, as the next row shows.
    QTest::newRow("renamed, with changes") << changed << true << false << OnGone::FollowRename;
    QTest::newRow("renamed, a version still to keep apart")
        << unkept << true << false << OnGone::WriteBack;
    QTest::newRow("a version still to keep apart") << unkept << false << false << OnGone::WriteBack;
    // Renamed as well, and still Wait: a load under way comes before the rename.
    QTest::newRow("while a load is under way")
        << ShownState{true, {}, {}, false} << true << false << OnGone::Wait;
}

void TestOutsideChanges::onGone()
{
    QFETCH(ShownState, window);
    QFETCH(bool, renamed);
    QFETCH(bool, isDefault);
    QFETCH(OnGone, action);
    QCOMPARE(OutsideChanges::onGone(window, renamed, isDefault), action);
}

void TestOutsideChanges::takeNewest_data()
{
    QTest::addColumn<OutsideChangeList>("changes");
    QTest::addColumn<QByteArray>("known");
    QTest::addColumn<QByteArray>("now");
    QTest::addColumn<OutsideChangeList>("after");

    // a, b and c each add an item to the one before, as another program would by writing on. w is
    // a version that the window wrote itself.
    const QByteArray a = file("a"), b = file("a|b"), c = file("a|b|c"), w = file("a|w");
    QTest::newRow("the first") << OutsideChangeList{} << a << b << OutsideChangeList{{a, b}};
    // Written on before the merge: one change from the bytes known, to the newest.
    QTest::newRow("newer than the change from the known bytes")
        << OutsideChangeList{{a, b}} << a << c << OutsideChangeList{{a, c}};
    // The window wrote w meanwhile: the file now is changed from it, a change of its own.
    QTest::newRow("from bytes the window wrote since")
        << OutsideChangeList{{a, b}} << w << c << OutsideChangeList{{a, b}, {w, c}};
}

void TestOutsideChanges::takeNewest()
{
    QFETCH(OutsideChangeList, changes);
    QFETCH(QByteArray, known);
    QFETCH(QByteArray, now);
    QFETCH(OutsideChangeList, after);
    // The list is changed in place. When the last change starts from the known bytes, its newer
    // side is replaced: {a, b} with c read becomes {a, c}, not a second change from b to c.
    // Otherwise a change is added at the end.
    OutsideChanges::takeNewest(changes, known, now);
    QCOMPARE(changes, after);
}

// Each change is a pair, the bytes it started from and the bytes it led to. merge() takes the
// first as the common base of the second and the window's text, so ours in each row is that base
// with the window's own edits.
void TestOutsideChanges::merge_data()
{
    QTest::addColumn<QString>("ours");
    QTest::addColumn<OutsideChangeList>("changes");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<LineEnd>("lineEnd"); // the list's before
    QTest::addColumn<Apart>("apart");
    QTest::addColumn<QString>("merged");
    QTest::addColumn<int>("overlaps");
    QTest::addColumn<LineEnd>("lineEndNow"); // the file's from now on

    const Encoding utf8 = Encoding::Utf8;
    const LineEnd crLf = LineEnd::CrLf;
    const LineEnd lfOnly = LineEnd::Lf;
    // Both sides add right after "milk", so the place cannot be decided from the base: it counts
    // as one overlap, and nothing is dropped.
    QTest::newRow("added at the same place: both kept, the window's first")
        << text("milk|bread") << OutsideChangeList{{file("milk"), file("milk|eggs")}} << utf8
        << crLf << Apart::No << text("milk|bread|eggs") << 1 << crLf;
    // The outside change is at the top and the window's at the end, with "tea" and "jam" the same
    // on both sides between them, so there is no overlap.
    QTest::newRow("removed outside, added in the window")
        << text("milk|tea|jam|bread") << OutsideChangeList{{file("milk|tea|jam"), file("tea|jam")}}
        << utf8 << crLf << Apart::No << text("tea|jam|bread") << 0 << crLf;
    // The text is joined by CR LF even for an LF list, so the line end is carried apart from it.
    // The second "milk" must not be taken for the first and dropped.
    QTest::newRow("an LF list, a repeated item added outside")
        << text("milk|tea|jam|bread")
        << OutsideChangeList{{lf("milk|tea|jam"), lf("milk|milk|tea|jam")}} << utf8 << lfOnly
        << Apart::No << text("milk|milk|tea|jam|bread") << 0 << lfOnly;
    // The line end as a load of the other program's version reads it.
    QTest::newRow("made LF outside, an item added")
        << text("milk|tea|bread") << OutsideChangeList{{file("milk|tea"), lf("milk|tea|jam")}}
        << utf8 << crLf << Apart::No << text("milk|tea|bread|jam") << 1 << lfOnly;
    QTest::newRow("made LF outside, an item removed")
        << text("milk|tea|jam|bread") << OutsideChangeList{{file("milk|tea|jam"), lf("milk|jam")}}
        << utf8 << crLf << Apart::No << text("milk|jam|bread") << 0 << lfOnly;
    // The list was LF and the outside version is CR LF, so the file is CR LF from now on: the
    // outside line end is taken in this direction too.
    QTest::newRow("made CR LF outside, an item added")
        << text("milk|tea|bread") << OutsideChangeList{{lf("milk|tea"), file("first|milk|tea")}}
        << utf8 << lfOnly << Apart::No << text("first|milk|tea|bread") << 0 << crLf;
    // Only the line ends differ, so as items nothing has changed: the text stays the window's and
    // just the line end is new.
    QTest::newRow("made LF outside, nothing else")
        << text("milk|bread") << OutsideChangeList{{file("milk"), lf("milk")}} << utf8 << crLf
        << Apart::No << text("milk|bread") << 0 << lfOnly;
    // First "b" goes, over the base a|b|c, which gives a|c|mine. The second change starts from
    // just that and adds "x" in front. Both merged over the first base would take "mine" for an
    // addition of the other program as well.
    QTest::newRow("two changes, each over its own base, the newest's line end")
        << text("a|b|c|mine")
        << OutsideChangeList{{file("a|b|c"), file("a|c")}, {file("a|c|mine"), lf("x|a|c|mine")}}
        << utf8 << crLf << Apart::No << text("x|a|c|mine") << 0 << lfOnly;
    // The length is given because the NUL would otherwise end the literal. The window's text and
    // line end come back as they were.
    QTest::newRow("NUL characters: kept apart")
        << text("caf\u00e9|bread")
        << OutsideChangeList{{file("caf\xc3\xa9"), QByteArray("#  caf\xc3\xa9\r\n#  x\0y\r\n", 16)}}
        << utf8 << crLf << Apart::HoldsNul << text("caf\u00e9|bread") << 0 << crLf;
    // The same item, but in UTF-16 with its mark: the encoding alone is reason enough to keep the
    // version apart.
    QTest::newRow("another encoding: kept apart")
        << text("caf\u00e9|bread")
        << OutsideChangeList{{file("caf\xc3\xa9"),
                              QByteArray("\xff\xfe#\0 \0 \0c\0a\0f\0\xe9\0\r\0\n\0", 20)}}
        << utf8 << crLf << Apart::Encoding << text("caf\u00e9|bread") << 0 << crLf;
    // ASCII bytes read the same in Windows-1252 and UTF-8, so a file without the one accented
    // letter is not taken for a change of encoding.
    QTest::newRow("a Windows-1252 list now all ASCII: merged")
        << text("caf\u00e9|bread") << OutsideChangeList{{QByteArray("#  caf\xe9\r\n"), file("tea")}}
        << Encoding::Windows1252 << crLf << Apart::No << text("tea|bread") << 0 << crLf;
    // The first change is merged and gives a|mine|b with one overlap. The second is not, so taken
    // is 1 and the bytes kept apart are those of the change at index 1.
    QTest::newRow("merged up to the one kept apart")
        << text("a|mine")
        << OutsideChangeList{{file("a"), file("a|b")},
                             {file("a|b|mine"), QByteArray("#  a\r\n#  x\0y\r\n", 14)}}
        << utf8 << crLf << Apart::HoldsNul << text("a|mine|b") << 1 << crLf;
}

void TestOutsideChanges::merge()
{
    QFETCH(QString, ours);
    QFETCH(OutsideChangeList, changes);
    QFETCH(Encoding, encoding);
    QFETCH(LineEnd, lineEnd);
    QFETCH(Apart, apart);
    QFETCH(QString, merged);
    QFETCH(int, overlaps);
    QFETCH(LineEnd, lineEndNow);

    const OutsideChanges::Merge merge = OutsideChanges::merge(ours, changes, encoding, lineEnd);
    QCOMPARE(merge.apart, apart);
    QCOMPARE(merge.text, merged);
    QCOMPARE(merge.overlaps, overlaps);
    QCOMPARE(merge.lineEnd, lineEndNow);
    if (apart == Apart::No) {
        QCOMPARE(merge.taken, changes.size());
        QVERIFY(merge.keptApart.isEmpty());
    } else {
        // taken counts the changes merged before the stop, so it is also the index of the one that
        // was not.
        QCOMPARE(merge.keptApart, changes.at(merge.taken).theirs);
    }
}

// For a list the window has already written and left: the text, the encoding and the line end all
// come from the file itself, where merge() is given them.
void TestOutsideChanges::mergeIntoFile_data()
{
    QTest::addColumn<QByteArray>("file"); // what the window wrote and left
    QTest::addColumn<OutsideChangeList>("changes");
    QTest::addColumn<QString>("merged");
    QTest::addColumn<LineEnd>("lineEnd");

    QTest::newRow("an item added outside")
        << file("a|mine") << OutsideChangeList{{file("a"), file("a|b")}} << text("a|mine|b")
        << LineEnd::CrLf;
    // "x" is added before "a" outside and "mine" after it by the window. The LF of the outside
    // version goes for the result though the window wrote CR LF.
    QTest::newRow("made LF outside") << file("a|mine") << OutsideChangeList{{file("a"), lf("x|a")}}
                                     << text("x|a|mine") << LineEnd::Lf;
    QTest::newRow("made CR LF outside") << lf("a|mine") << OutsideChangeList{{lf("a"), file("a")}}
                                        << text("a|mine") << LineEnd::CrLf;
    // Without changes the file's own text and line end come back.
    QTest::newRow("nothing more") << lf("a|mine") << OutsideChangeList{} << text("a|mine")
                                  << LineEnd::Lf;
}

void TestOutsideChanges::mergeIntoFile()
{
    QFETCH(QByteArray, file);
    QFETCH(OutsideChangeList, changes);
    QFETCH(QString, merged);
    QFETCH(LineEnd, lineEnd);

    const OutsideChanges::Merge merge
        = OutsideChanges::mergeIntoFile(lists::parseListFile(file), changes);
    QCOMPARE(merge.text, merged);
    QCOMPARE(merge.lineEnd, lineEnd);
}

// One newcomer with the very same bytes is the renamed list. Failing that, it is the one newcomer
// that keeps more than half of the items. Two that fit equally well mean a copy, and then there is
// no answer.
void TestOutsideChanges::renamedTo_data()
{
    QTest::addColumn<QByteArray>("known"); // what the window last read of the list shown
    QTest::addColumn<QList<NamedBytes>>("cameSince");
    QTest::addColumn<QString>("renamedTo"); // empty: not renamed

    const QByteArray shop = file("milk|tea|jam");
    const auto as = [](const char *name, const QByteArray &bytes) {
        return NamedBytes(QString::fromUtf8(name), bytes);
    };
    QTest::newRow("renamed as it was") << shop << QList{as("Market.mv3", shop)} << "Market.mv3";
    QTest::newRow("written with an item more, then renamed")
        << shop << QList{as("Market.mv3", file("milk|tea|jam|eggs"))} << "Market.mv3";
    // Two of the three items are kept, more than half, so it still counts as the same list.
    QTest::newRow("written with an item less, then renamed")
        << shop << QList{as("Market.mv3", file("milk|jam"))} << "Market.mv3";
    // The bytes differ in every line, but the items are compared without their line ends and all
    // three are there.
    QTest::newRow("made LF, then renamed")
        << shop << QList{as("Market.mv3", QByteArray("#  milk\n#  tea\n#  jam\n"))} << "Market.mv3";
    // Other.mv3 keeps two of three items and would do on its own, but a file with the same bytes
    // goes before it.
    QTest::newRow("the one as it was, beside one changed")
        << shop << QList{as("Other.mv3", file("milk|tea")), as("Market.mv3", shop)} << "Market.mv3";
    QTest::newRow("two as it was: a copy")
        << shop << QList{as("A.mv3", shop), as("B.mv3", shop)} << "";
    // One keeps all three items and the other two of three. Both are over half, and the closer one
    // is not preferred.
    QTest::newRow("two changed from it: a copy")
        << shop << QList{as("A.mv3", file("milk|tea|jam|x")), as("B.mv3", file("milk|tea"))} << "";
    // All three items are kept, so it is the name that rules this file out.
    QTest::newRow("a sync tool's conflict copy is no rename")
        << shop
        << QList{as("Shop.sync-conflict-20270104-120000-ABCDEF7.mv3", file("milk|tea|jam|x"))}
        << "";
    QTest::newRow("a version kept apart is no rename")
        << shop
        << QList{as("Shop (outside 2027-01-04 12-00-00).mv3", file("milk|tea|jam|x")),
                 as("Shop (recovered 2027-01-04 12-00-00) 2.mv3", file("milk|tea|jam|y"))}
        << "";
    // The version kept apart is left out before the candidates are counted; counted, it would make
    // two and so a copy.
    QTest::newRow("renamed, beside a version kept apart")
        << shop
        << QList{as("Shop (outside 2027-01-04 12-00-00).mv3", file("milk|tea|jam|x")),
                 as("Market.mv3", file("milk|tea|jam|y"))}
        << "Market.mv3";
    QTest::newRow("a list of its own came meanwhile")
        << shop << QList{as("Work.mv3", file("report|call"))} << "";
    // Only "milk" is left, one of three.
    QTest::newRow("more of it dropped than kept")
        << shop << QList{as("Market.mv3", file("milk|bread|eggs"))} << "";
    // One of two is exactly half, which is not enough.
    QTest::newRow("half of it kept")
        << file("milk|tea") << QList{as("Market.mv3", file("milk|eggs"))} << "";
    // The list has four items, of which one "milk" and "tea" are kept: two of four, just half.
    // Counted as different items it would be two of two, a rename.
    QTest::newRow("a repeated item counts each time")
        << file("milk|milk|milk|tea") << QList{as("Market.mv3", file("milk|tea|eggs"))} << "";
    // The bytes are the same, but any empty file would match, so an empty list is not looked for.
    QTest::newRow("an empty list says nothing")
        << QByteArray() << QList{as("Market.mv3", QByteArray())} << "";
    QTest::newRow("nothing came") << shop << QList<NamedBytes>() << "";
}

void TestOutsideChanges::renamedTo()
{
    QFETCH(QByteArray, known);
    QFETCH(QList<NamedBytes>, cameSince);
    QFETCH(QString, renamedTo);

    // No answer becomes an empty string, which is how the rows write "not renamed".
    QCOMPARE(lists::OutsideChanges::renamedTo(known, cameSince).value_or(QString()), renamedTo);
}

// No application object is made: nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestOutsideChanges)
#include "tst_outsidechanges.moc"
