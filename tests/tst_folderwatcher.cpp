// The folder watcher over real files with real timing, the names of sync tools' temporary
// files, and the names that keep another program's version of a list.

#include "lists/folderwatcher.h"
#include "lists/listname.h"
#include "lists/syncnames.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace lists;

namespace {

// Shorter than the program's, for a quick test; the burst limit stays, as bursts take long
// on a busy machine.
const WatchTiming timing{200, 2000, 1000};
// Long enough for a settle that should not happen to have happened.
constexpr int quietMs = 600;
constexpr int signalMs = 10000;

const QString shop = QStringLiteral("Shop.mv3");

/** A folder with Shop shown in a watcher, and a spy on each signal. */
struct Fixture
{
    explicit Fixture(const QString &subfolder = QString())
        : folder(subfolder.isEmpty() ? dir.path() : dir.filePath(subfolder))
    {
        QDir().mkpath(folder);
        writeBytes(path(shop), "#  milk\r\n");
        watcher.setFolder(folder);
        watcher.setShownFile(shop, "#  milk\r\n");
    }

    QString path(const QString &fileName) const { return QDir(folder).filePath(fileName); }

    QTemporaryDir dir;
    QString folder;
    FolderWatcher watcher{timing};
    QSignalSpy catalogue{&watcher, &FolderWatcher::catalogueChanged};
    QSignalSpy changed{&watcher, &FolderWatcher::shownFileChanged};
    QSignalSpy vanished{&watcher, &FolderWatcher::shownFileVanished};
};

} // namespace

class TestFolderWatcher : public QObject
{
    Q_OBJECT

private slots:
    void outsideWrite_data();
    void outsideWrite();
    void nothingChanged_data();
    void nothingChanged();
    void deletedThenWrittenAgain_data();
    void deletedThenWrittenAgain();
    void deletedForGood();
    void missingFileThatArrives();
    void burstOfWritesIsOneChange();
    void manyNewListsAreOneCatalogueChange();
    void catalogueFollowsOthersButNotTemporaries();
    void ownCatalogueChangeIsNotNews();
    void checkComparesAtOnce();
    void returnComparesListsUnlessJustRead();
    void notAFileTellsNothing();
    void largeListComparedAside_data();
    void largeListComparedAside();
    void syncTemporaries_data();
    void syncTemporaries();
    void outsideVersionNames_data();
    void outsideVersionNames();
    void outsideVersionNameFitsAndIsUnique();
};

void TestFolderWatcher::outsideWrite_data()
{
    QTest::addColumn<QString>("subfolder");
    QTest::addColumn<bool>("byRename");
    QTest::addColumn<bool>("oldFileHeldOpen");

    QTest::newRow("replaced by rename") << QString() << true << false;
    // The old file lives on, and a watch on it with it, while anyone holds it open.
    QTest::newRow("replaced by rename while the old file is held open")
        << QString() << true << true;
    QTest::newRow("written in place") << QString() << false << false;
    QTest::newRow("folder on a path with spaces")
        << QStringLiteral("My lists/on the laptop") << true << false;
}

void TestFolderWatcher::outsideWrite()
{
    QFETCH(QString, subfolder);
    QFETCH(bool, byRename);
    QFETCH(bool, oldFileHeldOpen);
    Fixture f(subfolder);
    QFile oldFile(f.path(shop));
    if (oldFileHeldOpen)
        QVERIFY(oldFile.open(QIODevice::ReadOnly));
    const auto write = byRename ? replaceByRename : writeBytes;

    write(f.path(shop), "#  milk\r\n#  bread\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(f.changed.size(), 1, signalMs);
    QCOMPARE(f.changed.at(0).at(0).toByteArray(), QByteArray("#  milk\r\n#  bread\r\n"));

    // The next change to the new file is seen too, whether it came by rename or in place.
    writeBytes(f.path(shop), "#  eggs\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(f.changed.size(), 2, signalMs);
    QCOMPARE(f.changed.at(1).at(0).toByteArray(), QByteArray("#  eggs\r\n"));
    QTest::qWait(quietMs);
    QCOMPARE(f.changed.size(), 2);
    QCOMPARE(f.catalogue.size(), 0);
    QCOMPARE(f.vanished.size(), 0);
}

void TestFolderWatcher::nothingChanged_data()
{
    QTest::addColumn<int>("what");
    QTest::newRow("touched: new time, same bytes") << 0;
    QTest::newRow("rewritten with the same bytes by rename") << 1;
    QTest::newRow("own write: the known bytes follow it") << 2;
}

void TestFolderWatcher::nothingChanged()
{
    QFETCH(int, what);
    Fixture f;
    switch (what) {
    case 0: {
        QFile file(f.path(shop));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                 QFileDevice::FileModificationTime));
        break;
    }
    case 1:
        replaceByRename(f.path(shop), "#  milk\r\n");
        break;
    case 2:
        // The window writes, then says what it wrote, before any event is handled.
        replaceByRename(f.path(shop), "#  milk\r\n#  own\r\n");
        f.watcher.setKnownBytes("#  milk\r\n#  own\r\n");
        break;
    }
    QTest::qWait(quietMs);
    QCOMPARE(f.changed.size(), 0);
    QCOMPARE(f.vanished.size(), 0);
    QCOMPARE(f.catalogue.size(), 0);

    // Still watching: a real change after it is reported.
    writeBytes(f.path(shop), "#  other\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(f.changed.size(), 1, signalMs);
}

void TestFolderWatcher::deletedThenWrittenAgain_data()
{
    QTest::addColumn<QByteArray>("again");
    QTest::addColumn<int>("changes");
    QTest::newRow("same content back: nothing happened") << QByteArray("#  milk\r\n") << 0;
    QTest::newRow("other content back: a change, not a loss")
        << QByteArray("#  milk\r\n#  bread\r\n") << 1;
}

void TestFolderWatcher::deletedThenWrittenAgain()
{
    QFETCH(QByteArray, again);
    QFETCH(int, changes);
    Fixture f;
    QVERIFY(QFile::remove(f.path(shop)));
    // Past the settle, well within the grace period, as a sync tool does it.
    QTest::qWait(timing.settleMs + 300);
    writeBytes(f.path(shop), again);
    QTest::qWait(timing.vanishGraceMs + 500);
    QCOMPARE(f.vanished.size(), 0);
    QCOMPARE(f.changed.size(), changes);
    if (changes)
        QCOMPARE(f.changed.at(0).at(0).toByteArray(), again);
}

void TestFolderWatcher::deletedForGood()
{
    Fixture f;
    QElapsedTimer sinceDelete;
    sinceDelete.start();
    QVERIFY(QFile::remove(f.path(shop)));
    QTRY_COMPARE_WITH_TIMEOUT(f.catalogue.size(), 1, signalMs);
    QCOMPARE(f.vanished.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(f.vanished.size(), 1, signalMs);
    QVERIFY2(sinceDelete.elapsed() >= timing.vanishGraceMs,
             "gone before the grace period was over");
    QCOMPARE(f.changed.size(), 0);
    // Said once, however often the folder is looked at after it.
    f.watcher.check();
    QTest::qWait(quietMs);
    QCOMPARE(f.vanished.size(), 1);
}

void TestFolderWatcher::missingFileThatArrives()
{
    QTemporaryDir dir;
    FolderWatcher watcher(timing);
    QSignalSpy changed(&watcher, &FolderWatcher::shownFileChanged);
    QSignalSpy vanished(&watcher, &FolderWatcher::shownFileVanished);
    watcher.setFolder(dir.path());
    // The default list on a first run: shown empty, no file yet; never "vanished".
    watcher.setShownFile(defaultFileName(), {});
    QTest::qWait(timing.vanishGraceMs + 500);
    QCOMPARE(vanished.size(), 0);

    writeBytes(dir.filePath(defaultFileName()), "#  from the laptop\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, signalMs);
    QCOMPARE(changed.at(0).at(0).toByteArray(), QByteArray("#  from the laptop\r\n"));
}

void TestFolderWatcher::burstOfWritesIsOneChange()
{
    Fixture f;
    QTest::qWait(quietMs); // the burst gets a settle of its own, bounded from its start
    QByteArray bytes = "#  milk\r\n";
    for (int i = 0; i < 200; ++i) {
        bytes += "#  item " + QByteArray::number(i) + "\r\n";
        writeBytes(f.path(shop), bytes);
    }
    QTRY_COMPARE_WITH_TIMEOUT(f.changed.size(), 1, signalMs);
    QTest::qWait(quietMs);
    QCOMPARE(f.changed.size(), 1);
    QCOMPARE(f.changed.at(0).at(0).toByteArray(), bytes);
}

void TestFolderWatcher::manyNewListsAreOneCatalogueChange()
{
    Fixture f;
    QTest::qWait(quietMs); // the burst gets a settle of its own, bounded from its start
    QElapsedTimer writing;
    writing.start();
    for (int i = 0; i < 2000; ++i)
        writeBytes(f.path(QStringLiteral("List %1.mv3").arg(i)), "#  x\r\n");
    // One a settle, and a settle waits at most so long: once, unless the machine is slow.
    const qsizetype most = 1 + writing.elapsed() / timing.latestMs;
    QTRY_VERIFY_WITH_TIMEOUT(!f.catalogue.isEmpty(), signalMs);
    QTest::qWait(quietMs);
    QVERIFY2(f.catalogue.size() <= most, qPrintable(QString::number(f.catalogue.size())));
    QCOMPARE(f.changed.size(), 0);
}

void TestFolderWatcher::catalogueFollowsOthersButNotTemporaries()
{
    Fixture f;
    // What Syncthing and Nextcloud leave while they write a list, and files that are no list.
    for (const QString &name :
         {QStringLiteral(".syncthing.Shop.mv3.tmp"), QStringLiteral("~syncthing~Work.mv3.tmp"),
          QStringLiteral(".Shop.mv3.~1f2e3d4c"), QStringLiteral("~$Shop.mv3"),
          QStringLiteral(".#Shop.mv3"), QStringLiteral("notes.txt")})
        writeBytes(f.path(name), "x");
    QVERIFY(QDir(f.folder).mkdir(QStringLiteral("Folder.mv3")));
    QTest::qWait(quietMs);
    QCOMPARE(f.catalogue.size(), 0);

    // A conflict copy is a list like any other; so is a rename.
    writeBytes(f.path(QStringLiteral("Shop.sync-conflict-20261222-101500-ABCDEFG.mv3")), "x");
    QTRY_COMPARE_WITH_TIMEOUT(f.catalogue.size(), 1, signalMs);
    QVERIFY(QFile::rename(f.path(QStringLiteral("Shop.sync-conflict-20261222-101500-ABCDEFG.mv3")),
                          f.path(QStringLiteral("Shop (conflicted copy 2026-12-22).mv3"))));
    QTRY_COMPARE_WITH_TIMEOUT(f.catalogue.size(), 2, signalMs);
}

void TestFolderWatcher::ownCatalogueChangeIsNotNews()
{
    Fixture f;
    writeBytes(f.path(QStringLiteral("New.mv3")), QByteArray());
    // The window made the list and shows the catalogue it read.
    f.watcher.setKnownCatalogue({QStringLiteral("New.mv3"), shop});
    QTest::qWait(quietMs);
    QCOMPARE(f.catalogue.size(), 0);
}

void TestFolderWatcher::checkComparesAtOnce()
{
    Fixture f;
    // No event has been handled yet, as on a share that sends none.
    replaceByRename(f.path(shop), "#  milk\r\n#  bread\r\n");
    writeBytes(f.path(QStringLiteral("Work.mv3")), "#  x\r\n");
    f.watcher.check();
    QCOMPARE(f.changed.size(), 1);
    QCOMPARE(f.catalogue.size(), 1);
    QCOMPARE(f.changed.at(0).at(0).toByteArray(), QByteArray("#  milk\r\n#  bread\r\n"));
    // The events that follow have nothing more to say.
    QTest::qWait(quietMs);
    QCOMPARE(f.changed.size(), 1);
    QCOMPARE(f.catalogue.size(), 1);
}

void TestFolderWatcher::returnComparesListsUnlessJustRead()
{
    Fixture f;
    // No event is handled meanwhile, as on a share that sends none.
    replaceByRename(f.path(shop), "#  milk\r\n#  bread\r\n");
    writeBytes(f.path(QStringLiteral("Work.mv3")), "#  x\r\n");
    // The lists were read a moment ago: only the shown file is looked at.
    f.watcher.checkUnlessFresh();
    QCOMPARE(f.changed.size(), 1);
    QCOMPARE(f.catalogue.size(), 0);
    QThread::msleep(timing.settleMs + 100);
    f.watcher.checkUnlessFresh();
    QCOMPARE(f.catalogue.size(), 1);
}

void TestFolderWatcher::largeListComparedAside_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("changed outside, seen after a burst") << QStringLiteral("outside");
    QTest::newRow("rewritten with the same bytes") << QStringLiteral("same");
    QTest::newRow("own write told while the file is read aside") << QStringLiteral("own");
    QTest::newRow("compared before a write: at once") << QStringLiteral("at once");
}

void TestFolderWatcher::largeListComparedAside()
{
    QFETCH(QString, what);
    // A list the window's thread does not read itself when nothing waits for the answer.
    const QByteArray large(FolderWatcher::readAsideBytes + 100, 'x');
    const QByteArray changed = large + "\r\n#  bread\r\n";
    Fixture f;
    writeBytes(f.path(shop), large);
    f.watcher.setShownFile(shop, large);
    QTest::qWait(quietMs);
    QCOMPARE(f.changed.size(), 0);

    if (what == u"outside") {
        replaceByRename(f.path(shop), changed);
    } else if (what == u"same") {
        replaceByRename(f.path(shop), large);
    } else if (what == u"own") {
        // The window's own write, told once the read aside has started, before its answer:
        // the event is handled, then the burst settles in one turn of the loop.
        replaceByRename(f.path(shop), changed);
        QTest::qWait(50);
        QThread::msleep(timing.settleMs + 100);
        QCoreApplication::processEvents();
        f.watcher.setKnownBytes(changed);
    } else {
        replaceByRename(f.path(shop), changed);
        f.watcher.checkShownFile();
        QCOMPARE(f.changed.size(), 1);
    }
    const bool news = what == u"outside" || what == u"at once";
    if (news) {
        QTRY_COMPARE_WITH_TIMEOUT(f.changed.size(), 1, signalMs);
        QCOMPARE(f.changed.at(0).at(0).toByteArray(), changed);
    }
    QTest::qWait(quietMs);
    QCOMPARE(f.changed.size(), news ? 1 : 0);

    // Still watching: the next change is told, once.
    writeBytes(f.path(shop), large + "\r\n#  eggs\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(f.changed.size(), news ? 2 : 1, signalMs);
    QTest::qWait(quietMs);
    QCOMPARE(f.changed.size(), news ? 2 : 1);
}

void TestFolderWatcher::notAFileTellsNothing()
{
    Fixture f;
    QVERIFY(QFile::remove(f.path(shop)));
    QVERIFY(QDir(f.folder).mkdir(shop));
    QTest::qWait(timing.vanishGraceMs + 500);
    QCOMPARE(f.changed.size(), 0);
    QCOMPARE(f.vanished.size(), 0);

    QVERIFY(QDir(f.folder).rmdir(shop));
    QVERIFY(QFile::link(f.path(QStringLiteral("nowhere")), f.path(shop)));
    QTest::qWait(timing.vanishGraceMs + 500);
    QCOMPARE(f.changed.size(), 0);
    QCOMPARE(f.vanished.size(), 0);
}

void TestFolderWatcher::syncTemporaries_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("temporary");

    QTest::newRow("Syncthing on Unix") << ".syncthing.Shop.mv3.tmp" << true;
    QTest::newRow("Syncthing on Windows") << "~syncthing~Shop.mv3.tmp" << true;
    QTest::newRow("Syncthing, long name hashed")
        << ".syncthing.0cc175b9c0f1b6a831c399e269772661.tmp" << true;
    QTest::newRow("Nextcloud download") << ".Shop.mv3.~4f2a91c0" << true;
    QTest::newRow("Nextcloud download, short random part") << ".Shop.mv3.~a1" << true;
    QTest::newRow("Nextcloud journal") << ".sync_4a1b2c3d4e5f.db-wal" << true;
    QTest::newRow("ownCloud journal") << "._sync_4a1b2c3d4e5f.db" << true;
    QTest::newRow("old journal") << ".csync_journal.db" << true;
    QTest::newRow("sync log") << ".owncloudsync.log" << true;
    QTest::newRow("partial download") << "Shop.mv3.part" << true;
    QTest::newRow("office owner file") << "~$Shop.mv3" << true;
    QTest::newRow("office lock") << ".~lock.Shop.mv3#" << true;
    QTest::newRow("Emacs lock") << ".#Shop.mv3" << true;

    QTest::newRow("plain list") << "Shop.mv3" << false;
    QTest::newRow("hidden list") << ".Shop.mv3" << false;
    QTest::newRow("Syncthing conflict copy")
        << "Shop.sync-conflict-20261222-101500-ABCDEFG.mv3" << false;
    QTest::newRow("Nextcloud conflict copy")
        << "Shop (conflicted copy 2026-12-22 101500).mv3" << false;
    QTest::newRow("Dropbox conflict copy")
        << "Shop (Ana's conflicted copy 2026-12-22).mv3" << false;
    QTest::newRow("kept outside version") << "Shop (outside 2026-12-22 10-15-00).mv3" << false;
    QTest::newRow("tilde in a hidden name, not hex") << ".Shop.~list.mv3" << false;
    QTest::newRow("name mentioning syncthing") << "syncthing notes.mv3" << false;
    QTest::newRow("tilde and dollar inside") << "a~$b.mv3" << false;
}

void TestFolderWatcher::syncTemporaries()
{
    QFETCH(QString, fileName);
    QFETCH(bool, temporary);
    QCOMPARE(isSyncTemporary(fileName), temporary);
}

void TestFolderWatcher::outsideVersionNames_data()
{
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << "Shop"
                           << "Shop (outside 2026-12-22 10-15-00)";
    QTest::newRow("default entry gives the default list's name")
        << defaultEntry() << "Molvane3 (outside 2026-12-22 10-15-00)";
    QTest::newRow("dots and colons of a conflict copy replaced")
        << "Shop.sync-conflict-20261222-101500-ABCDEFG"
        << "Shop-sync-conflict-20261222-101500-ABCDEFG (outside 2026-12-22 10-15-00)";
    QTest::newRow("accents kept") << "Feira de sábado"
                                  << "Feira de sábado (outside 2026-12-22 10-15-00)";
}

void TestFolderWatcher::outsideVersionNames()
{
    QFETCH(QString, listName);
    QFETCH(QString, name);
    const QDateTime when(QDate(2026, 12, 22), QTime(10, 15, 0));
    const QString made = outsideVersionName(listName, when, [](const QString &) { return false; });
    QCOMPARE(made, name);
    // A name the user could have typed for a new list, never one already in the catalogue.
    QCOMPARE(checkNewListName(made, {defaultEntry(), listName}), NameCheck::Accepted);
    // Right after its list when names are sorted, before the names that only begin alike.
    const QString base = made.section(QStringLiteral(" (outside"), 0, 0);
    QStringList names = {base + QStringLiteral("ping"), made, base + QStringLiteral(" list"),
                         base + QStringLiteral("2"), base};
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QCOMPARE(names.indexOf(made), names.indexOf(base) + 1);
}

void TestFolderWatcher::outsideVersionNameFitsAndIsUnique()
{
    const QDateTime when(QDate(2026, 12, 22), QTime(10, 15, 0));
    // Too long with the stamp: shortened by whole characters, never past the limit.
    const QString longName = QString(240, u'é');
    const QString shortened
        = outsideVersionName(longName, when, [](const QString &) { return false; });
    QVERIFY(shortened.endsWith(QStringLiteral(" (outside 2026-12-22 10-15-00)")));
    QVERIFY(fileOfName(shortened).toUtf8().size() <= maxListFileNameBytes);
    QVERIFY(fileOfName(shortened).toUtf8().size() >= maxListFileNameBytes - 1);
    QVERIFY(longName.startsWith(shortened.section(QStringLiteral(" (outside"), 0, 0)));

    // Taken names in the folder, in another letter case too, give " 2", " 3".
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("Shop (outside 2026-12-22 10-15-00).mv3")), "x");
    writeBytes(dir.filePath(QStringLiteral("SHOP (OUTSIDE 2026-12-22 10-15-00) 2.mv3")), "x");
    QCOMPARE(outsideVersionName(QStringLiteral("Shop"), when, dir.path()),
             QStringLiteral("Shop (outside 2026-12-22 10-15-00) 3"));
    const QString longUnique = outsideVersionName(
        longName, when, [&](const QString &name) { return name == shortened; });
    QVERIFY(longUnique.endsWith(QStringLiteral(" (outside 2026-12-22 10-15-00) 2")));
    QVERIFY(fileOfName(longUnique).toUtf8().size() <= maxListFileNameBytes);
}

QTEST_GUILESS_MAIN(TestFolderWatcher)
#include "tst_folderwatcher.moc"
