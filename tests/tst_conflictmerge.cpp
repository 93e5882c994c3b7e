// Sync tools' conflict copies merged back into their lists, and earlier versions put back,
// through the real window over real files and the real folder watcher.

#include "support/files.h"
#include "support/harness.h"
#include "support/names.h"
#include "support/nobody.h"

#include "app/settings.h"
#include "main_window/picturebutton.h"
#include "platform/sessionend.h"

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

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString copy = u"Shop.sync-conflict-20261224-101500-ABCDEFG.mv3"_s;
const QString copyEntry = u"Shop.sync-conflict-20261224-101500-ABCDEFG"_s;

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

// A Syncthing conflict copy of the list Shop from a device of its own, numbered.
QString copyNumbered(int k)
{
    QString device;
    for (int i = 0; i < 7; ++i, k /= 32)
        device.prepend(QChar(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ234567"[k % 32]));
    return u"Shop.sync-conflict-20261224-101500-"_s + device + u".mv3"_s;
}

// The list Shop read twice, at `base` and then at `added`: its history holds both.
Form1 &showWithHistory(Harness &h)
{
    h.writeFile(shop, base);
    h.writeFile(u"Molvane3.mv3"_s, "#  d\r\n");
    Form1 &form = h.show();
    h.clickEntry(u"Shop"_s);
    h.clickEntry(defaultEntry);
    replaceByRename(h.path(shop), added);
    h.clickEntry(u"Shop"_s);
    h.clickEntry(defaultEntry);
    return form;
}

// Both machines read the list as `before`; this one changed it to `changed` since, by another
// program, with the list still shown or left for the default list.
Form1 &changedSinceRead(Harness &h, const QByteArray &before, const QByteArray &changed, bool shown)
{
    h.writeFile(shop, before);
    h.writeFile(u"Molvane3.mv3"_s, "#  d\r\n");
    Form1 &form = h.show();
    // Reading the list keeps the version both machines started from.
    h.clickEntry(u"Shop"_s);
    if (!shown)
        h.clickEntry(defaultEntry);
    replaceByRename(h.path(shop), changed);
    return form;
}

} // namespace

class TestConflictMerge : public QObject
{
    Q_OBJECT

private slots:
    void copyMergesIntoItsList_data();
    void copyMergesIntoItsList();
    void copyMergesInTheListsEncoding_data();
    void copyMergesInTheListsEncoding();
    void lateWriteAfterACopysMerge_data();
    void lateWriteAfterACopysMerge();
    void copyWithNoBaseStaysAndMergesByHand();
    void earlierVersionIsOneUndoStep();
    void everyCopysLineOnce_data();
    void everyCopysLineOnce();
    void copyKeptApart_data();
    void copyKeptApart();
    void copyShownWaitsUntilLeft();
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
    Form1 &form = changedSinceRead(h, base, added, shown);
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

// Whatever the list's encoding and line ends, and the copy's mark, the merge is written as the
// list was.
void TestConflictMerge::copyMergesInTheListsEncoding_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QByteArray>("before"); // the version both machines started from
    QTest::addColumn<QByteArray>("list");   // as this machine changed it
    QTest::addColumn<QByteArray>("copy");   // as the other did
    QTest::addColumn<QByteArray>("result");

    for (const bool shown : {false, true}) {
        const char *where = shown ? ", the list shown" : "";
        QTest::addRow("Windows-1252%s", where)
            << shown << QByteArray("#  caf\xe9\r\n#  milk\r\n#  bread\r\n")
            << QByteArray("#  caf\xe9\r\n#  milk\r\n#  bread\r\n#  eggs\r\n")
            << QByteArray("#  caf\xe9\r\n#  bread\r\n#  ch\xe1\r\n")
            << QByteArray("#  caf\xe9\r\n#  bread\r\n#  eggs\r\n#  ch\xe1\r\n");
        QTest::addRow("UTF-8 with LF line ends, a mark on the copy%s", where)
            << shown << QByteArray("#  caf\xc3\xa9\n#  milk\n#  bread\n")
            << QByteArray("#  caf\xc3\xa9\n#  milk\n#  bread\n#  eggs\n")
            << QByteArray("\xef\xbb\xbf#  caf\xc3\xa9\n#  bread\n#  ch\xc3\xa1\n")
            << QByteArray("#  caf\xc3\xa9\n#  bread\n#  eggs\n#  ch\xc3\xa1\n");
    }
}

void TestConflictMerge::copyMergesInTheListsEncoding()
{
    QFETCH(bool, shown);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, copy);
    QFETCH(QByteArray, result);

    Harness h;
    Form1 &form = changedSinceRead(h, before, list, shown);
    if (shown)
        QTRY_VERIFY_WITH_TIMEOUT(form.listText().contains(u"eggs"_s), settledMs);
    h.writeFile(::copy, copy);

    QTRY_VERIFY_WITH_TIMEOUT(!h.exists(::copy), settledMs);
    QCOMPARE(h.readFile(shop), result);
    QVERIFY(h.dialogs.asked.isEmpty());
}

void TestConflictMerge::lateWriteAfterACopysMerge_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("a list left") << false;
    QTest::newRow("the list shown") << true;
}

// An `echo >>` opened the list before the copy's merge replaced it, and writes after.
void TestConflictMerge::lateWriteAfterACopysMerge()
{
    QFETCH(bool, shown);
    Harness h;
    Form1 &form = changedSinceRead(h, base, added, shown);
    if (shown)
        QTRY_COMPARE_WITH_TIMEOUT(form.listText(), QString::fromUtf8(added.chopped(2)), settledMs);

    const int late = ::open(QFile::encodeName(h.path(shop)).constData(), O_WRONLY | O_APPEND);
    QVERIFY(late >= 0);
    h.writeFile(copy, removedAndAdded);
    QTRY_VERIFY_WITH_TIMEOUT(!h.exists(copy), settledMs);
    QCOMPARE(h.readFile(shop), merged);
    QCOMPARE(::write(late, "#  late\r\n", 9), 9);
    ::close(late);

    QTRY_COMPARE_WITH_TIMEOUT(h.readFile(shop), merged + "#  late\r\n", settledMs);
    if (shown)
        QTRY_COMPARE(form.listText(), QString::fromUtf8(merged + "#  late"));
    QVERIFY(h.dialogs.asked.isEmpty());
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

void TestConflictMerge::everyCopysLineOnce_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("atOnce");
    for (const int copies : {2, 10, 200})
        QTest::addRow("%d copies at once", copies) << copies << true;
    for (const int copies : {2, 10})
        QTest::addRow("%d copies one by one", copies) << copies << false;
}

void TestConflictMerge::everyCopysLineOnce()
{
    QFETCH(int, copies);
    QFETCH(bool, atOnce);
    Harness h;
    showWithHistory(h);
    QStringList own;
    for (int k = 0; k < copies; ++k) {
        // Each the list plus an item of its own, at a place of its own.
        QList<QByteArray> lines = added.split('\n');
        own.append(u"#  item %1"_s.arg(k));
        lines.insert(k % 5, own.last().toUtf8() + '\r');
        h.writeFile(copyNumbered(k), lines.join('\n'));
        if (!atOnce)
            QTRY_VERIFY_WITH_TIMEOUT(!h.exists(copyNumbered(k)), settledMs);
    }
    for (int k = 0; k < copies; ++k)
        QTRY_VERIFY_WITH_TIMEOUT(!h.exists(copyNumbered(k)), settledMs + 100 * copies);
    const QString list = QString::fromUtf8(h.readFile(shop));
    const QStringList lines = list.split(u"\r\n"_s, Qt::SkipEmptyParts);
    for (const QString &line : own + QString::fromUtf8(added).split(u"\r\n"_s, Qt::SkipEmptyParts))
        QVERIFY2(lines.count(line) == 1, qPrintable(line + u" in "_s + list));
    QCOMPARE(lines.size(), 4 + copies);
}

void TestConflictMerge::copyKeptApart_data()
{
    QTest::addColumn<QByteArray>("copyBytes");
    QTest::addColumn<bool>("ofNobody");
    QTest::addColumn<QString>("why"); // in the notice
    QTest::newRow("another user's copy, close to the list")
        << QByteArray(added + "#  planted\r\n") << true << u"belongs to another user"_s;
    QTest::newRow("its merge would remove more of the list than it keeps")
        << QByteArray("#  jam\r\n") << false << u"would remove more"_s;
    QTest::newRow("a copy of 24 MB") << QByteArray(added + QByteArray(24 * 1024 * 1024, 'x'))
                                     << false << u"many times the size"_s;
}

void TestConflictMerge::copyKeptApart()
{
    QFETCH(QByteArray, copyBytes);
    QFETCH(bool, ofNobody);
    QFETCH(QString, why);
    if (ofNobody && ::geteuid() != 0)
        QSKIP("Another user's copy needs root to become that user.");
    Harness h;
    // A folder everyone may write, the list private to its user.
    QCOMPARE(::chmod(QFile::encodeName(h.dir.path()).constData(), 01777), 0);
    Form1 &form = showWithHistory(h);
    QCOMPARE(::chmod(QFile::encodeName(h.path(shop)).constData(), 0600), 0);
    const QByteArray copyPath = QFile::encodeName(h.path(copy));
    const auto plant = [&] {
        const int fd = ::open(copyPath.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        const bool written
            = fd >= 0
              && ::write(fd, copyBytes.constData(), size_t(copyBytes.size())) == copyBytes.size();
        return ::close(fd) == 0 && written;
    };
    QVERIFY(ofNobody ? asNobody(plant) : plant());

    QTRY_VERIFY_WITH_TIMEOUT(named<QLabel>(form, "Notice")->text().contains(why), settledMs);
    const QString notice = named<QLabel>(form, "Notice")->text();
    QVERIFY2(notice.contains(copyEntry), qPrintable(notice));
    QCOMPARE(h.readFile(shop), added);
    QVERIFY(h.exists(copy));
    QVERIFY(!QFile::exists(inTrash(h, copy)));
    QTRY_VERIFY(h.entries().contains(copyEntry));
    QVERIFY(h.dialogs.asked.isEmpty());
    if (copyBytes.size() > 1024 * 1024)
        return;

    // The user may merge it by hand; another user's copy stays where it is.
    h.clickEntry(copyEntry);
    QAction *merge = action(form, "MergeInto");
    QVERIFY(merge->isVisible());
    merge->trigger();
    QVERIFY(h.readFile(shop).startsWith(added));
    QCOMPARE(h.exists(copy), ofNobody);
    QCOMPARE(QFile::exists(inTrash(h, copy)), !ofNobody);
    if (ofNobody) {
        QCOMPARE(h.readFile(shop), QByteArray(added + "#  planted\r\n"));
        QVERIFY(named<QLabel>(form, "Notice")->text().contains(u"stays where it is"_s));
    }
}

void TestConflictMerge::copyShownWaitsUntilLeft()
{
    Harness h;
    h.writeFile(u"Work.mv3"_s, base);
    Form1 &form = showWithHistory(h);
    h.clickEntry(u"Work"_s);
    h.clickEntry(defaultEntry);
    replaceByRename(h.path(u"Work.mv3"_s), added);
    // A copy that would take most of the list stays, and is shown.
    h.writeFile(copy, "#  jam\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(h.entries().contains(copyEntry), settledMs);
    h.clickEntry(copyEntry);
    // The sync tool brings it again, now one that merges: not while it is shown.
    replaceByRename(h.path(copy), removedAndAdded);
    QTRY_COMPARE_WITH_TIMEOUT(form.listText(), QString::fromUtf8(removedAndAdded.chopped(2)),
                              settledMs);
    // Another copy merged since: the copies were looked at again.
    const QString workCopy = u"Work.sync-conflict-20261224-101500-ABCDEFG.mv3"_s;
    h.writeFile(workCopy, removedAndAdded);
    QTRY_VERIFY_WITH_TIMEOUT(!h.exists(workCopy), settledMs);
    QVERIFY(h.exists(copy));
    QCOMPARE(h.readFile(shop), added);

    h.clickEntry(defaultEntry);
    QTRY_VERIFY_WITH_TIMEOUT(!h.exists(copy), settledMs);
    QCOMPARE(h.readFile(shop), merged);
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
