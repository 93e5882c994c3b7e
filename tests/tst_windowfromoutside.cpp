// What the window does with an item or a list file sent from outside (another copy of the
// program, over the session bus): the list shown takes the item as Add does, counted and
// undoable, while what the user is typing stays in the item box; another list's file takes it
// at once; a missing list and a full one are refused with a word, never a box.

#include "support/harness.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

// Each test writes its list files into a fresh Harness, opens the window on them and calls one of
// its outside entry points: addFromOutside, showListFile or showListItem. It then compares the
// answer with what the window shows and, where files matter, with the exact bytes on disk. The
// data methods supply rows for the test named like them, and an empty value there often means that
// nothing should exist or be said. A list shown in the window is read back without its last line
// break, so "#  first\r\n" on disk is "#  first" in listText().
class TestWindowFromOutside : public QObject
{
    Q_OBJECT

private slots:
    void itemToTheListShown();
    void itemToAnotherList_data();
    void itemToAnotherList();
    void listFileShown();
    void listItemSelected_data();
    void listItemSelected();
};

void TestWindowFromOutside::itemToTheListShown()
{
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), "#  first\r\n");
    Form1 &window = h.show();
    auto *box = named<QPlainTextEdit>(window, "Text1");
    auto *counter = named<QLabel>(window, "Label4");
    const QString before = counter->text();
    QTest::keyClicks(box, QStringLiteral("half typ"));

    // An empty list name means the list shown. The item comes bare, and the window puts the "#  "
    // before it.
    const platform::OutsideAdd answer = window.addFromOutside(QString(), QStringLiteral("milk"));
    QCOMPARE(answer.status, platform::OutsideAdd::Added);
    QCOMPARE(window.listText(), QStringLiteral("#  first\r\n#  milk"));
    QCOMPARE(counter->text(), QString::number(before.toInt() + 1));
    QCOMPARE(box->toPlainText(), QStringLiteral("half typ"));
    // "half typ" is 8 characters, so the cursor is still at the end, where typing would go on.
    QCOMPARE(box->textCursor().position(), 8);
    // Not written until the usual time, as Add's items are.
    QCOMPARE(h.readFile(QStringLiteral("Molvane3.mv3")), QByteArray("#  first\r\n"));

    // Undone in the list as Add is.
    QTest::keyClick(named<QPlainTextEdit>(window, "Text3"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.listText(), QStringLiteral("#  first"));
    QCOMPARE(counter->text(), before);

    // The list now holds 60,003 characters, the mark included, which leaves no room for even a
    // short item.
    window.setListText(QStringLiteral("#  ") + QString(60000, u'x'));
    const platform::OutsideAdd full = window.addFromOutside(QString(), QStringLiteral("milk"));
    QCOMPARE(full.status, platform::OutsideAdd::Refused);
    QVERIFY(!full.message.isEmpty());
    QVERIFY(h.dialogs.asked.isEmpty());
}

// An empty before means the list's file is never made, and an empty after means none may exist
// afterwards.
void TestWindowFromOutside::itemToAnotherList_data()
{
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("after");
    // The item arrives as Unicode "pão" but is written as the list's own encoding has it, ã as the
    // single byte E3, and the new line ends in LF like the one before it.
    QTest::newRow("Windows-1252, LF")
        << QStringLiteral("Shop") << QByteArray("#  caf\xe9\n") << int(platform::OutsideAdd::Added)
        << QByteArray("#  caf\xe9\n#  p\xe3o\n");
    QTest::newRow("no list of that name") << QStringLiteral("Nope") << QByteArray()
                                          << int(platform::OutsideAdd::NoList) << QByteArray();
}

void TestWindowFromOutside::itemToAnotherList()
{
    QFETCH(QString, listName);
    QFETCH(QByteArray, before);
    QFETCH(int, status);
    QFETCH(QByteArray, after);
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), "#  first\r\n");
    if (!before.isEmpty())
        h.writeFile(listName + QStringLiteral(".mv3"), before);
    Form1 &window = h.open();
    const platform::OutsideAdd answer
        = window.addFromOutside(listName, QString::fromUtf8("p\xc3\xa3o"));
    QCOMPARE(int(answer.status), status);
    QCOMPARE(window.listText(), QStringLiteral("#  first"));
    // An item for a missing list must not create that list's file.
    QCOMPARE(h.exists(listName + QStringLiteral(".mv3")), !after.isEmpty());
    if (!after.isEmpty())
        QCOMPARE(h.readFile(listName + QStringLiteral(".mv3")), after);
}

void TestWindowFromOutside::listFileShown()
{
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), "#  first\r\n");
    // The odd case of name and extension must come through unchanged in arquivo(), while the
    // catalogue entry drops the extension.
    h.writeFile(QStringLiteral("shop.MV3"), "#  bread\r\n");
    Form1 &window = h.open();
    QVERIFY(window.showListFile(QStringLiteral("shop.MV3")));
    QCOMPARE(window.arquivo(), QStringLiteral("shop.MV3"));
    QCOMPARE(window.listText(), QStringLiteral("#  bread"));
    QCOMPARE(h.selectedEntry(), QStringLiteral("shop"));
}

void TestWindowFromOutside::listItemSelected_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("line");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("notice");
    QTest::newRow("on its line") << QByteArray("#  bread\r\n#  milk\r\n") << qsizetype(1)
                                 << QStringLiteral("milk") << QString();
    QTest::newRow("moved since it was found")
        << QByteArray("#  milk\r\n#  bread\r\n") << qsizetype(1) << QStringLiteral("milk")
        << QString();
    // "#  milky" begins with "#  milk" but is another item, so nothing may be selected.
    QTest::newRow("gone since") << QByteArray("#  bread\r\n#  milky\r\n") << qsizetype(1)
                                << QString()
                                << QStringLiteral("\"milk\" is no longer in the list.");
    // Read on the loader's thread, in parts, before anything is selected.
    QByteArray large;
    for (int i = 0; i < 80000; ++i)
        large += "#  item " + QByteArray::number(i) + " of a large list\r\n";
    QTest::newRow("a large list") << large + "#  milk\r\n"
                                  << qsizetype(80000) << QStringLiteral("milk") << QString();
}

void TestWindowFromOutside::listItemSelected()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, line);
    QFETCH(QString, selected);
    QFETCH(QString, notice);
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), "#  first\r\n");
    h.writeFile(QStringLiteral("Shop.mv3"), bytes);
    Form1 &window = h.show();
    // True even for the row whose item is gone: the list is still shown, and the notice tells the
    // rest.
    QVERIFY(window.showListItem(QStringLiteral("Shop.mv3"), line, QStringLiteral("#  milk")));
    QCOMPARE(h.selectedEntry(), QStringLiteral("Shop"));
    auto *list = named<QPlainTextEdit>(window, "Text3");
    // The call can return before a large list is read, so the checks wait for the load to end and
    // the list to be enabled.
    QTRY_VERIFY_WITH_TIMEOUT(window.carregando() == 0 && list->isEnabled(), 120000);
    QTRY_COMPARE_WITH_TIMEOUT(noticeText(window), notice, 20000);
    // The selection covers the item without its "#  ".
    QTRY_COMPARE_WITH_TIMEOUT(list->textCursor().selectedText(), selected, 20000);
    // Showing and selecting must not rewrite the file.
    QCOMPARE(h.readFile(QStringLiteral("Shop.mv3")), bytes);
}

QTEST_MAIN(TestWindowFromOutside)
#include "tst_windowfromoutside.moc"
