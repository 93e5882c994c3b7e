// Find in every list, through the real window: one match shown, several offered, none said.

#include "support/files.h"
#include "support/harness.h"

#include "lists/listname.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

using namespace Qt::StringLiterals;

namespace {

} // namespace

// Puts lists of set ages in a folder, opens the window on them, queues answers for the dialogs to
// come, then presses Ctrl+Shift+F and waits for the entry, selection and notice. One test runs
// this over a table of needles; the other makes two finds in one window to pin down when typed
// text reaches the disk. Answers are queued before the key press, so they are there when a dialog
// asks.
Q_DECLARE_METATYPE(QList<ListOnDisk>)

class TestFindEverywhere : public QObject
{
    Q_OBJECT

private slots:
    void find_data();
    void find();
    void leavesTheListShownWrittenFirst();
};

void TestFindEverywhere::find_data()
{
    QTest::addColumn<QList<ListOnDisk>>("lists");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("choice"); // -2: no chooser is to come
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("notice");

    // The last value is an age, larger for older: New (1) comes before Old (30).
    const QList<ListOnDisk> shop{
        {lists::defaultFileName(), "#  eggs\r\n", 40},
        {u"Old.mv3"_s, "#  bread\r\n#  Milk\r\n", 30},
        {u"New.mv3"_s, "#  oat milk\r\n", 1},
        {u"Tools.mv3"_s, "#  hammer\r\n#  pão\r\n", 20},
    };
    // PAO finds pão, so neither case nor accents count; a single match opens its list without a
    // chooser.
    QTest::newRow("one match, in another list")
        << shop << u"PAO"_s << -2 << QStringList() << u"Tools"_s << u"pão"_s << QString();
    // The choice counts from 0, so 1 takes Old, the second offered.
    QTest::newRow("several, newest list first, the second chosen")
        << shop << u"milk"_s << 1 << QStringList{u"New — oat milk"_s, u"Old — Milk"_s} << u"Old"_s
        << u"Milk"_s << QString();
    // -1 is still queued as an answer: the chooser comes, and the default list stays with nothing
    // selected.
    QTest::newRow("several, none chosen")
        << shop << u"milk"_s << -1 << QStringList{u"New — oat milk"_s, u"Old — Milk"_s}
        << lists::defaultEntry() << QString() << QString();
    QTest::newRow("none") << shop << u"juice"_s << -2 << QStringList() << lists::defaultEntry()
                          << QString() << u"\"juice\" is in no list."_s;
}

void TestFindEverywhere::find()
{
    QFETCH(QList<ListOnDisk>, lists);
    QFETCH(QString, needle);
    QFETCH(int, choice);
    QFETCH(QStringList, offered);
    QFETCH(QString, entry);
    QFETCH(QString, selected);
    QFETCH(QString, notice);
    Harness h;
    writeLists(h.dir.path(), lists);
    Form1 &form = h.show();
    h.dialogs.answerInput(needle);
    if (choice != -2)
        h.dialogs.answerChoice(choice);
    QTest::keyClick(listBox(form), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    // An answer left in the queue keeps this above 0, so a chooser that never comes fails the row
    // here.
    QTRY_COMPARE_WITH_TIMEOUT(h.dialogs.pending(), 0, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(h.selectedEntry(), entry, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(listBox(form)->textCursor().selectedText(), selected, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(noticeText(form), notice, 20000);
    // Without a chooser the last dialog asked is the one for the needle, which has no items to
    // offer.
    QCOMPARE(h.dialogs.asked.constLast().items, offered);
    // Only looked at: every list as it was.
    for (const ListOnDisk &list : lists)
        QCOMPARE(h.readFile(list.fileName), list.bytes);
}

void TestFindEverywhere::leavesTheListShownWrittenFirst()
{
    Harness h;
    writeLists(h.dir.path(),
               {{lists::defaultFileName(), "#  eggs\r\n", 2}, {u"Shop.mv3"_s, "#  tea\r\n", 1}});
    Form1 &form = h.show();
    // Not yet written, yet found where the window holds it.
    typeItem(form, u"fresh milk"_s);
    h.dialogs.answerInput(u"milk"_s);
    QTest::keyClick(listBox(form), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(listBox(form)->textCursor().selectedText(), u"milk"_s, 20000);
    QCOMPARE(h.selectedEntry(), lists::defaultEntry());
    // A match in the shown list needs no switch, so the typed line is still only in the window.
    QCOMPARE(h.readFile(lists::defaultFileName()), "#  eggs\r\n");
    // Leaving it for a match elsewhere writes it first.
    h.dialogs.answerInput(u"TEA"_s);
    QTest::keyClick(listBox(form), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE_WITH_TIMEOUT(h.selectedEntry(), u"Shop"_s, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(listBox(form)->textCursor().selectedText(), u"tea"_s, 20000);
    QCOMPARE(h.readFile(lists::defaultFileName()), "#  eggs\r\n#  fresh milk\r\n");
}

QTEST_MAIN(TestFindEverywhere)
#include "tst_findeverywhere.moc"
