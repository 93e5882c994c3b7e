// Sync tools' conflict copies merged back into their lists, and earlier versions put back,
// through the real window over real files and the real folder watcher.

#include "support/files.h"
#include "support/harness.h"

#include "main_window/picturebutton.h"
#include "platform/sessionend.h"
#include "platform/settings.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QString defaultEntry = u"<-- Default -->"_s;
const QString shop = u"Shop.mv3"_s;
const QString copy = u"Shop.sync-conflict-20261224-101500-ABCDEFG.mv3"_s;
const QString copyEntry = u"Shop.sync-conflict-20261224-101500-ABCDEFG"_s;
// The watcher settles half a second after the last event.
constexpr int settledMs = 5000;

const QByteArray base = "#  tea\r\n#  milk\r\n#  bread\r\n";
// One machine added an item; the other removed another and added its own.
const QByteArray added = "#  tea\r\n#  milk\r\n#  bread\r\n#  eggs\r\n";
const QByteArray removedAndAdded = "#  tea\r\n#  bread\r\n#  jam\r\n";
const QByteArray merged = "#  tea\r\n#  bread\r\n#  eggs\r\n#  jam\r\n";

QString inTrash(const Harness &h, const QString &fileName)
{
    return h.dataDir.filePath(u"Trash/files/"_s + fileName);
}

QAction *action(Form1 &form, const char *name)
{
    return named<QListWidget>(form, "List1")->findChild<QAction *>(QLatin1String(name));
}

} // namespace

class TestConflictMerge : public QObject
{
    Q_OBJECT

private slots:
    void copyMergesIntoItsList_data();
    void copyMergesIntoItsList();
    void copyWithNoBaseStaysAndMergesByHand();
    void earlierVersionIsOneUndoStep();
    void earlierVersionChosenInTheDesktopsBox();
};

void TestConflictMerge::copyMergesIntoItsList_data()
{
    QTest::addColumn<QString>("copyName");
    QTest::addColumn<bool>("shown");
    QTest::newRow("Syncthing, a list not shown") << copy << false;
    QTest::newRow("Syncthing, the list shown, Ctrl+Z undoes the merge") << copy << true;
    QTest::newRow("Nextcloud") << u"Shop (conflicted copy 2026-12-24 101500).mv3"_s << false;
    QTest::newRow("Dropbox") << u"Shop (Ana's conflicted copy 2026-12-24).mv3"_s << true;
}

void TestConflictMerge::copyMergesIntoItsList()
{
    QFETCH(QString, copyName);
    QFETCH(bool, shown);
    const QString entry = copyName.chopped(4);

    Harness h;
    h.writeFile(shop, base);
    h.writeFile(u"Molvane3.mv3"_s, "#  d\r\n");
    Form1 &form = h.show();
    // Reading the list keeps the version both machines started from.
    h.clickEntry(u"Shop"_s);
    if (!shown)
        h.clickEntry(defaultEntry);

    replaceByRename(h.path(shop), added);
    if (shown)
        QTRY_COMPARE_WITH_TIMEOUT(form.listText(), QString::fromUtf8(added.chopped(2)), settledMs);
    h.writeFile(copyName, removedAndAdded);

    QTRY_VERIFY_WITH_TIMEOUT(!h.exists(copyName), settledMs);
    QCOMPARE(h.readFile(shop), merged);
    QVERIFY(QFile::exists(inTrash(h, copyName)));
    QTRY_VERIFY(!h.entries().contains(entry));
    QVERIFY(h.dialogs.asked.isEmpty());
    const QString notice = named<QLabel>(form, "Notice")->text();
    QVERIFY2(notice.contains(entry), qPrintable(notice));
    if (!shown)
        return;

    QCOMPARE(form.listText(), QString::fromUtf8(merged.chopped(2)));
    QVERIFY2(notice.contains(u"Ctrl+Z"_s), qPrintable(notice));
    QTest::keyClick(named<QPlainTextEdit>(form, "Text3"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.listText(), QString::fromUtf8(added.chopped(2)));
    // Undone in the window; written at the next switch, as every undo.
    h.clickEntry(defaultEntry);
    QCOMPARE(h.readFile(shop), added);
    QVERIFY(!h.exists(copyName));
}

void TestConflictMerge::copyWithNoBaseStaysAndMergesByHand()
{
    Harness h;
    h.writeFile(shop, added);
    h.writeFile(u"Molvane3.mv3"_s, "#  d\r\n");
    Form1 &form = h.show();
    // Never read here: no version of the list is known.
    h.writeFile(copy, removedAndAdded);
    QTRY_VERIFY_WITH_TIMEOUT(h.entries().contains(copyEntry), settledMs);
    QTRY_VERIFY(named<QLabel>(form, "Notice")->text().contains(copyEntry));
    QTest::qWait(200);
    QVERIFY(h.exists(copy));
    QCOMPARE(h.readFile(shop), added);

    QAction *merge = action(form, "MergeInto");
    QVERIFY(merge);
    QVERIFY(!merge->isVisible());
    h.clickEntry(copyEntry);
    QVERIFY(merge->isVisible());
    QCOMPARE(merge->text(), u"Merge into Shop"_s);
    QTest::mouseClick(named<QPushButton>(form, "Command7"), Qt::LeftButton);
    QTRY_COMPARE(merge->text(), u"Juntar a Shop"_s);
    QCOMPARE(action(form, "EarlierVersions")->text(), u"Versões anteriores…"_s);
    // What the window holds of the copy is what goes in, an item typed there too.
    typeItem(form, u"honey"_s);
    merge->trigger();

    // The list keeps all its lines; the copy's missing ones come in at their places.
    QCOMPARE(h.readFile(shop),
             "#  tea\r\n#  milk\r\n#  bread\r\n#  eggs\r\n#  jam\r\n#  honey\r\n");
    QVERIFY(!h.exists(copy));
    QVERIFY(QFile::exists(inTrash(h, copy)));
    QCOMPARE(form.arquivo(), shop);
    QCOMPARE(h.selectedEntry(), u"Shop"_s);
    QVERIFY(!h.entries().contains(copyEntry));
    QVERIFY(h.dialogs.asked.isEmpty());
    // The copy's entry is gone: nothing writes it back.
    QTest::qWait(3500);
    QVERIFY(!h.exists(copy));
}

void TestConflictMerge::earlierVersionIsOneUndoStep()
{
    Harness h;
    h.writeFile(shop, "#  a\r\n");
    h.writeFile(u"Molvane3.mv3"_s, "#  d\r\n");
    {
        Form1 &form = h.show();
        h.clickEntry(u"Shop"_s);
        h.clock.moment = h.clock.moment.addSecs(60);
        typeItem(form, u"b"_s);
        h.clickEntry(defaultEntry);
        h.clock.moment = h.clock.moment.addSecs(60);
        h.clickEntry(u"Shop"_s);
        typeItem(form, u"c"_s);

        QAction *versions = action(form, "EarlierVersions");
        QVERIFY(versions);
        QCOMPARE(versions->text(), u"Earlier versions…"_s);
        h.dialogs.answerChoice(1);
        versions->trigger();
        QCOMPARE(h.dialogs.asked.size(), 1);
        // The newest first, each at the time it was last read or written, with its first
        // lines; the text shown is not offered.
        const QStringList items = h.dialogs.asked.first().items;
        QCOMPARE(items.size(), 2);
        QVERIFY2(items[0].startsWith(u"2021-03-05 13:07:00"_s) && items[0].contains(u"#  b"_s),
                 qPrintable(items[0]));
        QVERIFY2(items[1].startsWith(u"2021-03-05 13:05:00"_s) && items[1].endsWith(u"#  a"_s),
                 qPrintable(items[1]));
        QCOMPARE(form.listText(), u"#  a"_s);
        QTest::keyClick(named<QPlainTextEdit>(form, "Text3"), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form.listText(), u"#  a\r\n#  b\r\n#  c"_s);
        QTest::keyClick(named<QPlainTextEdit>(form, "Text3"), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(form.listText(), u"#  a"_s);
        QTest::mouseClick(named<PictureButton>(form, "Command4"), Qt::LeftButton);
    }
    QCOMPARE(h.readFile(shop), "#  a\r\n");

    // A new run finds the same versions, the one written last among them.
    h.dialogs.asked.clear();
    Form1 &again = h.show();
    h.clickEntry(u"Shop"_s);
    h.dialogs.answerChoice(0);
    action(again, "EarlierVersions")->trigger();
    QCOMPARE(h.dialogs.asked.size(), 1);
    QCOMPARE(h.dialogs.asked.first().items.size(), 1);
    QCOMPARE(again.listText(), u"#  a\r\n#  b"_s);
}

// The window's dialogs as the program builds them, so that no wrapper between the window
// and the desktop's box can answer in its place.
void TestConflictMerge::earlierVersionChosenInTheDesktopsBox()
{
    Harness h;
    h.writeFile(shop, "#  a\r\n");
    platform::Settings settings(h.settingsFile);
    platform::QtDialogs desktop;
    platform::UnattendedDialogs dialogs(desktop);
    Form1 form({dialogs, settings, h.clock, h.printer, h.shell, h.dir.path()});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *catalogue = named<QListWidget>(form, "List1");
    catalogue->setCurrentItem(catalogue->findItems(u"Shop"_s, Qt::MatchExactly).value(0));
    QTRY_COMPARE(form.arquivo(), shop);
    typeItem(form, u"b"_s);

    QStringList offered;
    QTimer::singleShot(0, [&offered] {
        if (auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            auto *view = box->findChild<QListView *>();
            for (int row = 0; view && row < view->model()->rowCount(); ++row)
                offered.append(view->model()->index(row, 0).data().toString());
            box->accept();
        }
        if (QWidget *open = QApplication::activeModalWidget())
            open->close();
    });
    action(form, "EarlierVersions")->trigger();
    QCOMPARE(offered.size(), 1);
    QVERIFY2(offered.first().endsWith(u"#  a"_s), qPrintable(offered.first()));
    QCOMPARE(form.listText(), u"#  a"_s);
    form.close();
}

QTEST_MAIN(TestConflictMerge)
#include "tst_conflictmerge.moc"
