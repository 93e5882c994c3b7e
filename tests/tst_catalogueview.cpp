// The catalogue scrolled and clicked: the entry highlighted is always the list shown.

#include "support/harness.h"
#include "support/names.h"

#include "main_window/catalogue/catalogueview.h"

#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Answer = platform::Dialogs::Answer;

namespace {

// A dozen lists, more than the catalogue shows at once.
void writeDozen(const Harness &h)
{
    // The width of two with '0' as fill turns 1 into list01.mv3 and 12 into list12.mv3, so sorting
    // by name is also sorting by number. The item inside is not padded.
    for (int i = 1; i <= 12; ++i)
        h.writeFile(QStringLiteral("list%1.mv3").arg(i, 2, 10, QLatin1Char('0')),
                    QStringLiteral("#  item %1\r\n").arg(i).toUtf8());
}

QString entryName(int i)
{
    return QStringLiteral("list%1").arg(i, 2, 10, QLatin1Char('0'));
}

// True only when the entry's whole rectangle lies inside the viewport: one cut by the edge counts
// as out of view. The emptiness test comes first because first() needs at least one item.
bool inView(const QListWidget *list, const QString &entry)
{
    const QList<QListWidgetItem *> found = list->findItems(entry, Qt::MatchExactly);
    return !found.isEmpty()
           && list->viewport()->rect().contains(list->visualItemRect(found.first()));
}

// A click as a hand makes it: the pointer drifts a little while the button is down.
void handClick(QListWidget *list, const QPoint &at)
{
    // An item view takes its mouse events through the viewport, and visualItemRect gives viewport
    // coordinates, so the point needs no mapping.
    QWidget *viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseMove(viewport, at + QPoint(2, 1));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at + QPoint(2, 1));
}

// The entry must be in the list, as first() on an empty result is not allowed, and it must be
// scrolled into view for a click there to reach it.
QPoint centreOf(const QListWidget *list, const QString &entry)
{
    return list->visualItemRect(list->findItems(entry, Qt::MatchExactly).first()).center();
}

} // namespace

// The first three tests drive the whole window through a Harness; highlightRaisesNoPick works on a
// bare CatalogueView over its own list widget, where the signal can be counted.
class TestCatalogueView : public QObject
{
    Q_OBJECT

private slots:
    void scrolledClickKeepsHighlight_data();
    void scrolledClickKeepsHighlight();
    void outsideChangeKeepsView();
    void deleteNeedsTheShownListHighlighted();
    void highlightRaisesNoPick_data();
    void highlightRaisesNoPick();
};

void TestCatalogueView::scrolledClickKeepsHighlight_data()
{
    QTest::addColumn<int>("notches");
    QTest::addColumn<int>("clicked");
    QTest::newRow("one notch down") << 1 << 8;
    // 100 notches is more than the bar has; the test cuts it down to the maximum.
    QTest::newRow("to the bottom") << 100 << 12;
    QTest::newRow("to the bottom, an entry at the top of the view") << 100 << 7;
}

void TestCatalogueView::scrolledClickKeepsHighlight()
{
    QFETCH(int, notches);
    QFETCH(int, clicked);
    Harness h;
    writeDozen(h);
    Form1 &form = h.show();
    auto *list = named<QListWidget>(form, "List1");
    QScrollBar *scroll = list->verticalScrollBar();
    QVERIFY(scroll->maximum() > 0);
    scroll->setValue(std::min(scroll->maximum(), notches * scroll->singleStep()));
    // Read back from the bar, not computed, so that later comparisons use the position really
    // reached.
    const int scrolled = scroll->value();
    QVERIFY(scrolled > 0);
    const QString entry = entryName(clicked);
    QVERIFY(inView(list, entry));
    // Taken once and used for each click below: if a click scrolled the list, the same point would
    // hit another entry and the next comparison would fail.
    const QPoint at = centreOf(list, entry);

    handClick(list, at);
    QCOMPARE(form.arquivo(), entry + QStringLiteral(".mv3"));
    QCOMPARE(h.selectedEntry(), entry);
    QCOMPARE(scroll->value(), scrolled);
    QVERIFY(inView(list, entry));

    // Quick clicks at the same place land on the same entry: nothing moved under the pointer.
    for (int i = 0; i < 3; ++i) {
        handClick(list, at);
        QCOMPARE(form.arquivo(), entry + QStringLiteral(".mv3"));
        QCOMPARE(h.selectedEntry(), entry);
        QCOMPARE(scroll->value(), scrolled);
    }

    // Delete acts on the list highlighted and shown, and on no other.
    h.dialogs.answerMessage(Answer::Yes);
    // The Yes is given before the key press, because keyClick returns only after the key has been
    // handled, question included.
    QTest::keyClick(list, Qt::Key_Delete);
    QVERIFY(!h.exists(entry + QStringLiteral(".mv3")));
    for (int i = 1; i <= 12; ++i) {
        if (i != clicked)
            QVERIFY2(h.exists(entryName(i) + QStringLiteral(".mv3")), qPrintable(entryName(i)));
    }
    // After the deletion no entry is current, so a second Delete would have no list to act on.
    QCOMPARE(list->currentRow(), -1);
}

void TestCatalogueView::outsideChangeKeepsView()
{
    Harness h;
    writeDozen(h);
    Form1 &form = h.show();
    auto *list = named<QListWidget>(form, "List1");
    QScrollBar *scroll = list->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    const int scrolled = scroll->value();
    handClick(list, centreOf(list, entryName(10)));
    QCOMPARE(form.arquivo(), QStringLiteral("list10.mv3"));

    // Another program adds a list before it and takes one away after it.
    h.writeFile(QStringLiteral("list00.mv3"), "#  new\r\n");
    QVERIFY(QFile::remove(h.path(QStringLiteral("list12.mv3"))));
    // The change reaches the view through the event loop, so these checks are retried for a while
    // instead of made once.
    QTRY_VERIFY(h.entries().contains(QStringLiteral("list00")));
    QTRY_VERIFY(!h.entries().contains(QStringLiteral("list12")));
    QCOMPARE(h.selectedEntry(), QStringLiteral("list10"));
    QCOMPARE(form.arquivo(), QStringLiteral("list10.mv3"));
    QVERIFY(inView(list, QStringLiteral("list10")));
    // list00 pushes list10 one row down while the loss of list12 keeps the total the same, so the
    // view may shift by one step at most.
    QVERIFY(std::abs(scroll->value() - scrolled) <= scroll->singleStep());

    // A rebuild by a load of its own keeps the view too.
    handClick(list, centreOf(list, entryName(9)));
    QCOMPARE(form.arquivo(), QStringLiteral("list09.mv3"));
    QCOMPARE(h.selectedEntry(), QStringLiteral("list09"));
    QVERIFY(inView(list, QStringLiteral("list09")));
}

void TestCatalogueView::deleteNeedsTheShownListHighlighted()
{
    Harness h;
    writeDozen(h);
    Form1 &form = h.show();
    auto *list = named<QListWidget>(form, "List1");
    handClick(list, centreOf(list, entryName(2)));
    h.dialogs.answerMessage(Answer::Yes);
    QTest::keyClick(list, Qt::Key_Delete);
    QVERIFY(form.arquivo().isEmpty());
    const QStringList left = h.entries();

    // With no list shown nothing is highlighted, and Delete has nothing to act on.
    QTest::keyClick(list, Qt::Key_Delete);
    // Still one question, the one from the first Delete: the second asked nothing.
    QCOMPARE(h.dialogs.asked.size(), 1);
    QCOMPARE(h.entries(), left);
    // An empty file name joined to the folder's path names the folder itself, so the folder is
    // checked as well as its entries.
    QVERIFY(QDir(h.dir.path()).exists());
}

void TestCatalogueView::highlightRaisesNoPick_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("highlighted");
    QTest::newRow("a list") << "b.mv3"
                            << "b";
    QTest::newRow("the default list") << "Molvane3.mv3" << defaultEntry;
    QTest::newRow("another letter case is another list") << "B.mv3" << QString();
    QTest::newRow("a list gone from the folder") << "c.mv3" << QString();
    QTest::newRow("no list") << QString() << QString();
}

void TestCatalogueView::highlightRaisesNoPick()
{
    QFETCH(QString, file);
    QFETCH(QString, highlighted);
    QTemporaryDir folder;
    for (const char *name : {"a.mv3", "b.mv3", "Molvane3.mv3"}) {
        QFile f(QDir(folder.path()).filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QListWidget list;
    CatalogueView view(&list);
    view.setFolder(folder.path());
    // The spy is in place before the first reread, so a pick raised by filling the list would be
    // counted too.
    QSignalSpy picked(&view, &CatalogueView::picked);
    view.reread();
    // The default list stands first under its own entry name, and Molvane3 does not appear a
    // second time among the others.
    QCOMPARE(view.entries(), (QStringList{defaultEntry, QStringLiteral("a"), QStringLiteral("b")}));

    // Something is highlighted first, so the rows that expect no highlight show that the old one
    // is cleared and not merely that none was set.
    view.highlight(QStringLiteral("a.mv3"));
    view.highlight(file);
    const QListWidgetItem *item = list.currentItem();
    QCOMPARE(item ? item->text() : QString(), highlighted);
    QCOMPARE(view.highlightedFile(), highlighted.isEmpty() ? QString() : file);
    // Read again with nothing changed, the highlight stays as it is.
    view.reread();
    QCOMPARE(list.currentItem() ? list.currentItem()->text() : QString(), highlighted);
    QCOMPARE(picked.count(), 0);

    // Row 1 is "a", which no data row leaves current, so this is always a real change. It also
    // shows that the spy works and that the zero above means something.
    list.setCurrentRow(1);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().first().toString(), QStringLiteral("a.mv3"));
}

QTEST_MAIN(TestCatalogueView)
#include "tst_catalogueview.moc"
