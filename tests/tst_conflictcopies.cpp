/*
 * Tests how conflict copies made by file synchronisers are recognised by name and merged back into
 * the list they came from. Most tests are table driven: a _data slot fills rows with inputs and
 * expected results, and the slot of the same name checks one row at a time. Merging is a three-way
 * merge, so much depends on which kept version is picked as the common base, and the expected line
 * orders pin that choice down. The merge rows run twice, once on QString lines with all versions
 * in memory and once on UTF-8 lines with versions handed out singly, and both must agree. The last
 * two tests carry a list through up to 200 merges against a real history in a temporary directory,
 * where the result of one round is the input of the next.
 */
#include "lists/conflictcopies.h"
#include "lists/listfile.h"
#include "lists/versionkeeper.h"

#include <QTemporaryDir>
#include <QTest>

using lists::ConflictCopy;

namespace {

// Empty text gives no lines at all, whereas split() alone would give one empty line. Empty parts
// inside are kept, so "#  a||#  c" is three lines with a blank one in the middle.
QStringList items(const char *text)
{
    const QString all = QString::fromUtf8(text);
    return all.isEmpty() ? QStringList() : all.split(QLatin1Char('|'));
}

// Versions written as their lines separated by '|'.
QList<QStringList> versionsOf(const QStringList &versions)
{
    // The result keeps the order given, which matters because the rows list the newest version
    // first. An empty string here becomes a version of one empty line, unlike in items().
    QList<QStringList> texts;
    for (const QString &version : versions)
        texts.append(version.split(QLatin1Char('|')));
    return texts;
}

// Expected values are written once as QString and converted here, so both forms of the merge are
// held to the same result.
QByteArrayList utf8(const QStringList &lines)
{
    QByteArrayList bytes;
    for (const QString &line : lines)
        bytes.append(line.toUtf8());
    return bytes;
}

// Versions given one at a time, as the history reads them.
lists::NextVersion oneAtATime(const QList<QStringList> &versions)
{
    // The lambda owns its copy of the versions and its position, so it may outlive the argument.
    // It is mutable because a call moves the position on. Once the versions are used up it returns
    // nullopt, and keeps doing so if called again.
    return [versions, next = qsizetype(0)]() mutable -> std::optional<lists::Utf8Lines> {
        if (next == versions.size())
            return std::nullopt;
        // The lines are joined with CR LF and split again, so the merge gets its versions through
        // the same splitter that linesOfUtf8() checks.
        return lists::utf8LinesOfText(versions.at(next++).join(QStringLiteral("\r\n")).toUtf8());
    };
}

} // namespace

// Qt Test runs the private slots as tests and treats a slot ending in _data as the table for the
// slot without that ending. A renamed pair must therefore change together.
class TestConflictCopies : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void base_data();
    void base();
    void linesOfText_data();
    void linesOfText();
    void linesOfUtf8_data();
    void linesOfUtf8();
    void verdict_data();
    void verdict();
    void everyCopysLineOnce_data();
    void everyCopysLineOnce();
    void everyCopysLineOnceAsUtf8_data();
    void everyCopysLineOnceAsUtf8();
};

void TestConflictCopies::names_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("listFileName"); // empty: no conflict copy
    QTest::addColumn<int>("tool");

    // The values are held as int because the column is an int, and the type streamed into a row
    // has to match its column exactly.
    const int syncthing = ConflictCopy::Syncthing;
    const int nextcloud = ConflictCopy::Nextcloud;
    const int dropbox = ConflictCopy::Dropbox;
    QTest::newRow("Syncthing") << QStringLiteral("Shop.sync-conflict-20261224-101500-ABCDEFG.mv3")
                               << QStringLiteral("Shop.mv3") << syncthing;
    // 29 February 2024 is a real leap day, so this row also checks that the date test accepts it.
    // The extension comes back as MV3, not in lower case.
    QTest::newRow("Syncthing, device with digits, extension as spelt")
        << QStringLiteral("Things to do.sync-conflict-20240229-235959-7ZQ2X3A.MV3")
        << QStringLiteral("Things to do.MV3") << syncthing;
    QTest::newRow("Syncthing, a dot in the name")
        << QStringLiteral("v1.2 plans.sync-conflict-20261224-101500-ABCDEFG.mv3")
        << QStringLiteral("v1.2 plans.mv3") << syncthing;
    QTest::newRow("Syncthing, of the default list")
        << QStringLiteral("Molvane3.sync-conflict-20261224-101500-ABCDEFG.mv3")
        << QStringLiteral("Molvane3.mv3") << syncthing;
    // Just the last suffix is taken off, so the copy of a copy belongs to the first copy and not
    // to Shop.mv3.
    QTest::newRow("Syncthing, of a conflict copy")
        << QStringLiteral("Shop.sync-conflict-20261224-101500-ABCDEFG.sync-conflict-20261225-"
                          "101500-BCDEFGH.mv3")
        << QStringLiteral("Shop.sync-conflict-20261224-101500-ABCDEFG.mv3") << syncthing;
    QTest::newRow("Nextcloud") << QStringLiteral("Shop (conflicted copy 2026-12-24 101500).mv3")
                               << QStringLiteral("Shop.mv3") << nextcloud;
    QTest::newRow("Dropbox") << QStringLiteral("Shop (Ana's conflicted copy 2026-12-24).mv3")
                             << QStringLiteral("Shop.mv3") << dropbox;
    QTest::newRow("Dropbox, a machine name with blanks")
        << QStringLiteral("Shop (Ana Lima's MacBook Pro conflicted copy 2026-12-24).mv3")
        << QStringLiteral("Shop.mv3") << dropbox;

    // From here on the names must not be taken for copies. The 0 just fills the column, since
    // names() doesn't look at the tool when no copy is found.
    QTest::newRow("a list") << QStringLiteral("Shop.mv3") << QString() << 0;
    QTest::newRow("a list named like a copy, no date")
        << QStringLiteral("Shop (conflicted copy).mv3") << QString() << 0;
    // Month 13 and day 32 have the right number of digits, so the digits alone are not enough. The
    // next row does the same with hour 24 and minute 60.
    QTest::newRow("Syncthing, no such day")
        << QStringLiteral("Shop.sync-conflict-20261332-101500-ABCDEFG.mv3") << QString() << 0;
    QTest::newRow("Syncthing, no such time")
        << QStringLiteral("Shop.sync-conflict-20261224-246000-ABCDEFG.mv3") << QString() << 0;
    QTest::newRow("Syncthing, device in lower case")
        << QStringLiteral("Shop.sync-conflict-20261224-101500-abcdefg.mv3") << QString() << 0;
    QTest::newRow("Syncthing, device too short")
        << QStringLiteral("Shop.sync-conflict-20261224-101500-ABCDEF.mv3") << QString() << 0;
    // This one has the right length of seven, but the digit 1 is not in the base32 alphabet, which
    // has the letters and 2 to 7.
    QTest::newRow("Syncthing, not base32")
        << QStringLiteral("Shop.sync-conflict-20261224-101500-ABCDEF1.mv3") << QString() << 0;
    QTest::newRow("Syncthing, another extension")
        << QStringLiteral("Shop.sync-conflict-20261224-101500-ABCDEFG.txt") << QString() << 0;
    QTest::newRow("Syncthing, no name")
        << QStringLiteral(".sync-conflict-20261224-101500-ABCDEFG.mv3") << QString() << 0;
    QTest::newRow("Syncthing, the word in capitals")
        << QStringLiteral("Shop.SYNC-CONFLICT-20261224-101500-ABCDEFG.mv3") << QString() << 0;
    QTest::newRow("Nextcloud, no time")
        << QStringLiteral("Shop (conflicted copy 2026-12-24).mv3") << QString() << 0;
    QTest::newRow("Nextcloud, no name")
        << QStringLiteral(" (conflicted copy 2026-12-24 101500).mv3") << QString() << 0;
    QTest::newRow("Dropbox, no one's")
        << QStringLiteral("Shop ( conflicted copy 2026-12-24).mv3") << QString() << 0;
    QTest::newRow("Dropbox, no such day")
        << QStringLiteral("Shop (Ana's conflicted copy 2026-02-30).mv3") << QString() << 0;
    QTest::newRow("Molvane's own outside copy")
        << QStringLiteral("Shop (outside 2026-12-24 10-15-00).mv3") << QString() << 0;
}

void TestConflictCopies::names()
{
    QFETCH(QString, fileName);
    QFETCH(QString, listFileName);
    QFETCH(int, tool);

    const std::optional<ConflictCopy> copy = lists::conflictCopyOf(fileName);
    // An empty expected name stands for no copy. QCOMPARE leaves the function when it fails, so
    // the checks below run only when both sides agree.
    QCOMPARE(copy.has_value(), !listFileName.isEmpty());
    if (copy) {
        QCOMPARE(copy->listFileName, listFileName);
        QCOMPARE(int(copy->tool), tool);
    }
}

void TestConflictCopies::base_data()
{
    QTest::addColumn<QStringList>("versions"); // the newest first, each '/'-separated
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("copy");
    QTest::addColumn<QStringList>("merged");
    QTest::addColumn<bool>("found");

    // Against a|b|c the list added x while the copy removed b and added y. The merge takes all
    // three changes, and where both added at the end the list's line comes first.
    QTest::newRow("the common version is the base")
        << QStringList{QStringLiteral("a|b|c")} << items("a|b|c|x") << items("a|c|y")
        << items("a|c|x|y") << true;
    // If the newest version were the base, the list would seem unchanged and the merge would be
    // the copy alone, a|c|y, losing x.
    QTest::newRow("one side's own text is no base, the older one is")
        << QStringList{QStringLiteral("a|b|c|x"), QStringLiteral("a|b|c")} << items("a|b|c|x")
        << items("a|c|y") << items("a|c|x|y") << true;
    // The mirror case: with a|c|y as the base the copy would seem unchanged, so the merge would
    // bring b back and lose y.
    QTest::newRow("the other side's own text is no base either")
        << QStringList{QStringLiteral("a|c|y"), QStringLiteral("a|b|c")} << items("a|b|c|x")
        << items("a|c|y") << items("a|c|x|y") << true;
    // Against a|q|c both sides touched q, the list turning it into b and the copy removing it.
    // Against the older a|b|c no line was changed by both, so age gives way to the absence of
    // overlap.
    QTest::newRow("the newest version without overlap wins over an overlapping newer one")
        << QStringList{QStringLiteral("a|q|c"), QStringLiteral("a|b|c")} << items("a|b|c|x")
        << items("a|c|y") << items("a|c|x|y") << true;
    // Both sides replaced all three lines of the newer version but just b2 of the older one, so
    // the older is the base. Neither replacement of b2 is dropped: b from the list comes first,
    // then b1 from the copy.
    QTest::newRow("else the fewest lines changed by both")
        << QStringList{QStringLiteral("z1|z2|z3"), QStringLiteral("a|b2|c")} << items("a|b|c")
        << items("a|b1|c") << items("a|b|b1|c") << true;
    // Both sides changed the same line, yet the result is one line with both edits rather than two
    // lines as in the row before.
    QTest::newRow("a tick in the list and an edit in the copy give one ticked line")
        << QStringList{QStringLiteral("#  a|#  b")} << items("#  [x] a|#  b")
        << items("#  a (2 l)|#  b") << items("#  [x] a (2 l)|#  b") << true;
    QTest::newRow("no version: no base")
        << QStringList() << items("a|b") << items("a|c") << QStringList() << false;
    QTest::newRow("only the sides' own texts: no base")
        << QStringList{QStringLiteral("a|b"), QStringLiteral("a|c")} << items("a|b") << items("a|c")
        << QStringList() << false;
    // With equal sides there is nothing to merge, so a result is expected even with an empty
    // history.
    QTest::newRow("a copy alike needs no base")
        << QStringList() << items("a|b") << items("a|b") << items("a|b") << true;
}

void TestConflictCopies::base()
{
    QFETCH(QStringList, versions);
    QFETCH(QStringList, list);
    QFETCH(QStringList, copy);
    QFETCH(QStringList, merged);
    QFETCH(bool, found);

    const QList<QStringList> texts = versionsOf(versions);
    // This overload does no checks on size or owner; it gives a merge or nothing.
    const std::optional<lists::LineMerge> result = lists::mergeConflictCopy(texts, list, copy);
    QCOMPARE(result.has_value(), found);
    if (result)
        QCOMPARE(result->lines, merged);
    // The same base among versions read one at a time, lines as UTF-8.
    const lists::Utf8CopyMerge judged
        = lists::judgeConflictCopy(oneAtATime(texts), utf8(list), utf8(copy), 100, 100, true);
    // The equal sizes of 100 and the true for the owner keep those checks out of the way, so the
    // verdict depends on whether a base was found.
    QCOMPARE(judged.verdict, found ? lists::CopyVerdict::Merge : lists::CopyVerdict::NoBase);
    if (found)
        QCOMPARE(judged.merge->lines, utf8(merged));
}

void TestConflictCopies::linesOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    // Empty text is no lines, not one blank line.
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("CR LF") << QStringLiteral("#  a\r\n#  b") << items("#  a|#  b");
    QTest::newRow("LF") << QStringLiteral("#  a\n#  b") << items("#  a|#  b");
    // Where the text has CR LF, a bare LF is part of the line, so this gives two lines and not
    // three.
    QTest::newRow("an LF inside a line of CR LF text")
        << QStringLiteral("#  a\nb\r\n#  c")
        << QStringList{QStringLiteral("#  a\nb"), QStringLiteral("#  c")};
    QTest::newRow("a blank item kept") << QStringLiteral("#  a\r\n\r\n#  c") << items("#  a||#  c");
}

void TestConflictCopies::linesOfText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(lists::linesOfText(text), lines);
}

void TestConflictCopies::linesOfUtf8_data()
{
    // Adds the columns as well as the shared rows, so it has to come before the row added here.
    linesOfText_data();
    QTest::newRow("a mark before the first line, as a decode leaves it out")
        << QStringLiteral("\ufeff#  a\r\n#  b") << items("#  a|#  b");
}

void TestConflictCopies::linesOfUtf8()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QByteArray bytes = text.toUtf8();
    QCOMPARE(lists::utf8LinesOfText(std::move(bytes)).lines, utf8(lines));
}

void TestConflictCopies::verdict_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("copy");
    QTest::addColumn<qint64>("copyBytes"); // of the file: the list's lines take 10 each
    QTest::addColumn<bool>("ownedAlike");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QStringList>("merged");

    // The version both sides came from is tea|milk|bread.
    const QStringList list = items("tea|milk|bread|eggs");
    const int merge = int(lists::CopyVerdict::Merge);
    // Measured from tea|milk|bread, the copy dropped milk and added jam while the list added eggs.
    // The sizes are written as qint64() because a plain int would not match the column's type.
    QTest::newRow("the user's own copy, close to the list")
        << list << items("tea|bread|jam") << qint64(30) << true << merge
        << items("tea|bread|eggs|jam");
    // The copy would merge without trouble, so the owner flag alone decides this row.
    QTest::newRow("another user's copy, or a list of another's")
        << list << items("tea|milk|bread|jam") << qint64(40) << false
        << int(lists::CopyVerdict::NotOurs) << QStringList();
    // The copy lacks tea, milk and bread, so merging would take three of the list's four lines and
    // leave just eggs.
    QTest::newRow("its merge would remove more of the list than it keeps")
        << list << items("jam") << qint64(10) << true << int(lists::CopyVerdict::RemovesMost)
        << QStringList();
    // The boundary of the rule above: milk and bread go, tea and eggs stay, and two removed
    // against two kept is not yet too many. The copy's jam takes the place of the removed lines,
    // ahead of eggs.
    QTest::newRow("half of the list removed is still merged")
        << list << items("tea|jam") << qint64(20) << true << merge << items("tea|jam|eggs");
    // The size is judged from the number passed in, as the lines are the same as in the next row,
    // which merges.
    QTest::newRow("many times the list's size")
        << list << items("tea|milk|bread|jam") << qint64(24 * 1024 * 1024) << true
        << int(lists::CopyVerdict::TooLarge) << QStringList();
    // 60 KiB is 1536 times the list's 40 bytes and is still accepted, so the ratio by itself must
    // not rule out a copy of a short list.
    QTest::newRow("a page more than the list is no stranger")
        << list << items("tea|milk|bread|jam") << qint64(60 * 1024) << true << merge
        << items("tea|milk|bread|eggs|jam");
    // verdict() recognises this row by its tag, so the text must be the same in both places. With
    // the usual version, x|y would remove three of four lines and give RemovesMost instead.
    QTest::newRow("no version fits") << list << items("x|y") << qint64(20) << true
                                     << int(lists::CopyVerdict::NoBase) << QStringList();
}

void TestConflictCopies::verdict()
{
    QFETCH(QStringList, list);
    QFETCH(QStringList, copy);
    QFETCH(qint64, copyBytes);
    QFETCH(bool, ownedAlike);
    QFETCH(int, verdict);
    QFETCH(QStringList, merged);

    // "no version fits": the only version is the list itself.
    const QList<QStringList> versions = {
        QTest::currentDataTag() == QByteArray("no version fits") ? list : items("tea|milk|bread")};
    // The 40 is the size of the list, four lines at 10 bytes each, against which copyBytes is
    // weighed.
    const lists::CopyMerge judged
        = lists::judgeConflictCopy(versions, list, copy, 40, copyBytes, ownedAlike);
    QCOMPARE(int(judged.verdict), verdict);
    // A merge is present just when the verdict is Merge; with the other verdicts there is nothing
    // a caller could write out.
    QCOMPARE(judged.merge.has_value(), verdict == int(lists::CopyVerdict::Merge));
    if (judged.merge)
        QCOMPARE(judged.merge->lines, merged);
    // The same of the lines as UTF-8, the versions read one at a time.
    const lists::Utf8CopyMerge asUtf8 = lists::judgeConflictCopy(
        oneAtATime(versions), utf8(list), utf8(copy), 40, copyBytes, ownedAlike);
    QCOMPARE(int(asUtf8.verdict), verdict);
    QCOMPARE(asUtf8.merge.has_value(), judged.merge.has_value());
    if (asUtf8.merge)
        QCOMPARE(asUtf8.merge->lines, utf8(merged));
}

void TestConflictCopies::everyCopysLineOnce_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("ofTheFirstList"); // else each of the list as merged before it
    // Three sizes in two ways give six rows. The largest makes for a long history, in which the
    // right base still has to be found.
    for (const int copies : {2, 10, 200}) {
        QTest::addRow("%d copies of one version", copies) << copies << true;
        QTest::addRow("%d copies, each of the list merged so far", copies) << copies << false;
    }
}

void TestConflictCopies::everyCopysLineOnce()
{
    QFETCH(int, copies);
    QFETCH(bool, ofTheFirstList);

    QTemporaryDir dir;
    // The keeper reads this variable through a reference, so the test can move its clock. It is
    // declared before the keeper and therefore outlives it.
    QDateTime now(QDate(2027, 1, 4), QTime(12, 0), Qt::UTC);
    lists::VersionKeeper keeper(dir.filePath(QStringLiteral("state/history")),
                                dir.filePath(QStringLiteral("state")), [&now] { return now; }, {});
    const QString listPath = dir.filePath(QStringLiteral("lists/Shop.mv3"));
    const QStringList first = items("#  tea|#  milk|#  bread");
    // The list as it was read, the version every copy of it starts from, and one before it.
    QVERIFY(keeper.keepText(listPath, QStringLiteral("#  tea\r\n#  milk")));
    QVERIFY(keeper.keepText(listPath, first.join(QStringLiteral("\r\n"))));
    QStringList list = first;
    QStringList own;
    for (int k = 0; k < copies; ++k) {
        now = now.addSecs(1);
        // Each copy the list plus a line of its own, at a place of its own.
        QStringList copy = ofTheFirstList ? first : list;
        own.append(QStringLiteral("#  item %1").arg(k));
        // The remainder runs from 0 to the number of lines, so the line may also land at the very
        // end. With the three lines of the first list the places go 0, 1, 2, 3, 0 and so on, so
        // later copies add at a place already used. With the growing list the place is simply k.
        copy.insert(k % (copy.size() + 1), own.last());
        // The bases are asked for anew in each round, so that merges kept in earlier rounds can
        // count.
        const lists::CopyMerge judged
            = lists::judgeConflictCopy(keeper.copyBases(listPath), list, copy, 100, 100, true);
        QVERIFY2(judged.verdict == lists::CopyVerdict::Merge, qPrintable(own.last()));
        // Must come before list is replaced below, because it records the list as it was before
        // the merge, along with the copy and the result.
        keeper.keepCopyMerge(listPath, list.join(QStringLiteral("\r\n")),
                             copy.join(QStringLiteral("\r\n")),
                             judged.merge->lines.join(QStringLiteral("\r\n")));
        list = judged.merge->lines;
    }
    // The count finds a line that was lost or doubled, and the size check after the loop finds
    // lines that belong to no one. For 200 copies the list must end with 203 lines.
    for (const QString &line : first + own)
        QVERIFY2(list.count(line) == 1, qPrintable(line));
    QCOMPARE(list.size(), first.size() + copies);
}

// The same with the history's versions read as UTF-8, one at a time, and the merges kept so.
void TestConflictCopies::everyCopysLineOnceAsUtf8_data()
{
    everyCopysLineOnce_data();
}

void TestConflictCopies::everyCopysLineOnceAsUtf8()
{
    QFETCH(int, copies);
    QFETCH(bool, ofTheFirstList);

    QTemporaryDir dir;
    QDateTime now(QDate(2027, 1, 4), QTime(12, 0), Qt::UTC);
    lists::VersionHistory history(dir.filePath(QStringLiteral("state/history")),
                                  [&now] { return now; });
    const QString listPath = dir.filePath(QStringLiteral("lists/Shop.mv3"));
    // The accented letter takes two bytes in UTF-8, so the lines here are not all plain ASCII.
    const QByteArrayList first = utf8(items("#  tea|#  milk|#  caf\u00e9"));
    QVERIFY(history.keepUtf8(listPath, "#  tea\r\n#  milk", now).ok);
    QVERIFY(history.keepUtf8(listPath, lists::joinedByCrLf(first), now).ok);
    QByteArray listText = lists::joinedByCrLf(first);
    QByteArrayList own;
    for (int k = 0; k < copies; ++k) {
        now = now.addSecs(1);
        // The list is carried between rounds as one text and split again here, so splitting and
        // joining must undo each other or the final count would be off.
        const QByteArrayList list = lists::utf8LinesOfText(listText).lines;
        QByteArrayList copy = ofTheFirstList ? first : list;
        own.append("#  item " + QByteArray::number(k));
        copy.insert(k % (copy.size() + 1), own.last());
        // The history is read through a source that hands out versions, in place of the ready list
        // that copyBases() gives in the test above.
        const lists::Utf8CopyMerge judged = lists::judgeConflictCopy(
            lists::VersionKeeper::copyBaseVersions(history, listPath), list, copy, 100, 100, true);
        QVERIFY2(judged.verdict == lists::CopyVerdict::Merge, own.last().constData());
        const QByteArray merged = lists::joinedByCrLf(judged.merge->lines);
        QVERIFY(lists::VersionKeeper::keepCopyMerge(
                    history, now, listPath, QByteArrayView(listText),
                    QByteArrayView(lists::joinedByCrLf(copy)), QByteArrayView(merged))
                    .ok);
        // Done after the merge is kept, since listText is passed there as the text before the
        // merge.
        listText = merged;
    }
    const QByteArrayList list = lists::utf8LinesOfText(listText).lines;
    for (const QByteArray &line : first + own)
        QVERIFY2(list.count(line) == 1, line.constData());
    QCOMPARE(list.size(), first.size() + copies);
}

// Runs the tests without an application object, as none of them needs an event loop. The moc
// output is included after it because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestConflictCopies)
#include "tst_conflictcopies.moc"
