// Two real Syncthing instances on 127.0.0.1, each with its own copy of one folder: what is
// written on one side arrives byte for byte on the other once the pair has settled, and a
// Molvane window on each copy loses no item of the other's.

#include "support/files.h"
#include "support/harness.h"
#include "support/syncthing.h"

#include "lists/syncnames.h"
#include "main_window/picturebutton.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <csignal>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Generous for a loaded two-core machine; a settle takes a few seconds when idle.
constexpr auto startLimit = 60s;
constexpr auto settleLimit = 45s;

bool writeInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(bytes) == bytes.size();
}

QStringList entriesOf(const QString &folder)
{
    QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // A pull Syncthing gave up on, as the file changed under it, leaves its temporary to be
    // reused, and removes it only a day later: it is the tool's, no list of either side.
    entries.removeIf(lists::isSyncTemporary);
    return entries;
}

} // namespace

class TestSync : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    std::unique_ptr<SyncPair> m_pair;

    QString pathOn(int side, const QString &fileName) const
    {
        return m_pair->folder(side) + u'/' + fileName;
    }

    /** A window on each copy, the laptop's on A and the desktop's on B, both showing entry. */
    void showOnBothCopies(Harness &laptop, Harness &desktop, const QString &entry) const
    {
        laptop.listDirectory = m_pair->folder(0);
        desktop.listDirectory = m_pair->folder(1);
        laptop.show();
        desktop.show();
        laptop.clickEntry(entry);
        desktop.clickEntry(entry);
    }

    void settle(const char *what)
    {
        QElapsedTimer timer;
        timer.start();
        QVERIFY2(m_pair->waitSettled(settleLimit), qPrintable(m_pair->errorString()));
        qInfo("settled after %s in %lld ms", what, timer.elapsed());
    }

private slots:
    void initTestCase()
    {
        if (SyncPair::program().isEmpty())
            QSKIP("syncthing is not installed (Debian package syncthing)");
        qInfo("%s", qPrintable(SyncPair::version()));
        QVERIFY(m_root.isValid());
        // Spaces in the paths, as a user's synced folder may have them.
        m_pair = std::make_unique<SyncPair>(m_root.filePath(QStringLiteral("copy A")),
                                            m_root.filePath(QStringLiteral("copy B")));
        QElapsedTimer timer;
        timer.start();
        QVERIFY2(m_pair->start(startLimit), qPrintable(m_pair->errorString()));
        qInfo("both started and connected in %lld ms", timer.elapsed());
    }

    void cleanupTestCase()
    {
        if (!m_pair)
            return;
        const qint64 pids[] = {m_pair->processId(0), m_pair->processId(1)};
        QElapsedTimer timer;
        timer.start();
        m_pair.reset();
        qInfo("both stopped in %lld ms", timer.elapsed());
        for (const qint64 pid : pids) {
            if (pid > 0)
                QVERIFY2(::kill(pid_t(pid), 0) != 0, "a syncthing process outlived its pair");
        }
    }

    void fileTravelsBothWays_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("changeOnB");

        QTest::newRow("changed in place on B")
            << QStringLiteral("Shop.mv3") << QStringLiteral("in place");
        QTest::newRow("replaced by rename on B, spaces in the name")
            << QStringLiteral("Things to do.mv3") << QStringLiteral("rename");
        QTest::newRow("deleted on B") << QStringLiteral("Old.mv3") << QStringLiteral("delete");
    }

    void fileTravelsBothWays()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, changeOnB);

        // Bytes a text transfer would mangle: CR LF, a lone CR, Latin-1, a NUL, no final newline.
        const QByteArray fromA("milk\r\nbread\rcaf\xe9\0eggs", 21);
        QVERIFY(writeInPlace(pathOn(0, fileName), fromA));
        settle("writing on A");
        QCOMPARE(bytesOf(pathOn(1, fileName)), fromA);

        const QByteArray fromB = fromA + QByteArray("\r\nbutter\r\n");
        if (changeOnB == u"in place") {
            QVERIFY(writeInPlace(pathOn(1, fileName), fromB));
        } else if (changeOnB == u"rename") {
            replaceByRename(pathOn(1, fileName), fromB);
        } else {
            QVERIFY(QFile::remove(pathOn(1, fileName)));
        }
        settle("changing on B");
        if (changeOnB == u"delete")
            QVERIFY(!QFile::exists(pathOn(0, fileName)));
        else
            QCOMPARE(bytesOf(pathOn(0, fileName)), fromB);
        // No temporary or conflict copies are left behind on either side.
        QCOMPARE(entriesOf(m_pair->folder(0)), entriesOf(m_pair->folder(1)));
    }

    void windowsOnBothCopiesKeepEveryItem()
    {
        const QString list = QStringLiteral("Shared.mv3");
        // Both copies start alike, the default list included, so that no window writes a
        // first-run list on both sides at once.
        QVERIFY(writeInPlace(pathOn(0, list), "#  tea\r\n"));
        QVERIFY(writeInPlace(pathOn(0, QStringLiteral("Molvane3.mv3")), "#  d\r\n"));
        settle("the lists written on A");

        Harness laptop;
        Harness desktop;
        showOnBothCopies(laptop, desktop, QStringLiteral("Shared"));
        Form1 &a = *laptop.window;
        Form1 &b = *desktop.window;
        QCOMPARE(b.listText(), QStringLiteral("#  tea"));

        // The laptop adds an item and moves on; the desktop shows the list unchanged.
        named<QPlainTextEdit>(a, "Text1")->setPlainText(QStringLiteral("milk"));
        QTest::mouseClick(named<QPushButton>(a, "Command1"), Qt::LeftButton);
        laptop.clickEntry(QStringLiteral("<-- Default -->"));
        settle("milk added on A");
        QTRY_COMPARE_WITH_TIMEOUT(b.listText(), QStringLiteral("#  tea\r\n#  milk"), 10000);

        // The desktop adds its own and exits; so does the laptop, which shows an unchanged list.
        named<QPlainTextEdit>(b, "Text1")->setPlainText(QStringLiteral("bread"));
        QTest::mouseClick(named<QPushButton>(b, "Command1"), Qt::LeftButton);
        QTest::mouseClick(named<PictureButton>(b, "Command4"), Qt::LeftButton);
        QTest::mouseClick(named<PictureButton>(a, "Command4"), Qt::LeftButton);
        QVERIFY(laptop.dialogs.asked.isEmpty());
        QVERIFY(desktop.dialogs.asked.isEmpty());
        settle("bread added on B");

        for (int side = 0; side < SyncPair::sides; ++side)
            QCOMPARE(bytesOf(pathOn(side, list)), QByteArray("#  tea\r\n#  milk\r\n#  bread\r\n"));
        QCOMPARE(entriesOf(m_pair->folder(0)), entriesOf(m_pair->folder(1)));
    }

    void editsWhileApartAreMergedWhenBack()
    {
        const QString list = QStringLiteral("Apart.mv3");
        QVERIFY(writeInPlace(pathOn(0, list), "#  tea\r\n#  milk\r\n#  bread\r\n"));
        settle("the list written on A");

        Harness laptop;
        Harness desktop;
        // Each reads the list as both have it: the version their changes start from.
        showOnBothCopies(laptop, desktop, QStringLiteral("Apart"));
        Form1 &a = *laptop.window;
        Form1 &b = *desktop.window;
        QCOMPARE(b.listText(), QStringLiteral("#  tea\r\n#  milk\r\n#  bread"));

        QVERIFY2(m_pair->setConnected(false, settleLimit), qPrintable(m_pair->errorString()));
        // The laptop adds an item; the desktop removes another and adds its own. Each writes
        // its list as it moves to another.
        named<QPlainTextEdit>(a, "Text1")->setPlainText(QStringLiteral("eggs"));
        QTest::mouseClick(named<QPushButton>(a, "Command1"), Qt::LeftButton);
        laptop.clickEntry(QStringLiteral("<-- Default -->"));
        auto *text = named<QPlainTextEdit>(b, "Text3");
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(int(text->toPlainText().indexOf(u"#  milk")));
        cursor.setPosition(int(text->toPlainText().indexOf(u"#  bread")), QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
        QTest::mouseClick(named<QPushButton>(b, "Command2"), Qt::LeftButton);
        named<QPlainTextEdit>(b, "Text1")->setPlainText(QStringLiteral("jam"));
        QTest::mouseClick(named<QPushButton>(b, "Command1"), Qt::LeftButton);
        desktop.clickEntry(QStringLiteral("<-- Default -->"));
        QCOMPARE(bytesOf(pathOn(0, list)),
                 QByteArray("#  tea\r\n#  milk\r\n#  bread\r\n#  eggs\r\n"));
        QCOMPARE(bytesOf(pathOn(1, list)), QByteArray("#  tea\r\n#  bread\r\n#  jam\r\n"));
        QVERIFY2(m_pair->scan(settleLimit), qPrintable(m_pair->errorString()));

        // Back together, Syncthing keeps one side's version as a conflict copy; the window on
        // the copy's side merges it into the list and trashes it, and that travels too.
        QVERIFY2(m_pair->setConnected(true, settleLimit), qPrintable(m_pair->errorString()));
        // The two additions at one place come in the order of the version Syncthing kept as the
        // list (the newer one), then the copy's.
        const QByteArray merged[] = {"#  tea\r\n#  bread\r\n#  eggs\r\n#  jam\r\n",
                                     "#  tea\r\n#  bread\r\n#  jam\r\n#  eggs\r\n"};
        const auto isMerged
            = [&](const QByteArray &bytes) { return bytes == merged[0] || bytes == merged[1]; };
        const auto done = [&] {
            for (int side = 0; side < SyncPair::sides; ++side) {
                if (!isMerged(bytesOf(pathOn(side, list)))
                    || entriesOf(m_pair->folder(side)).filter(u".sync-conflict-"_qs).size() != 0)
                    return false;
            }
            return entriesOf(m_pair->folder(0)) == entriesOf(m_pair->folder(1));
        };
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 90000) {
            m_pair->waitSettled(settleLimit);
            QTest::qWait(500);
        }
        qInfo("merged on both sides in %lld ms", timer.elapsed());
        QVERIFY2(isMerged(bytesOf(pathOn(0, list))), bytesOf(pathOn(0, list)).constData());
        QCOMPARE(bytesOf(pathOn(1, list)), bytesOf(pathOn(0, list)));
        QCOMPARE(entriesOf(m_pair->folder(0)), entriesOf(m_pair->folder(1)));
        QVERIFY(entriesOf(m_pair->folder(0)).filter(u".sync-conflict-"_qs).isEmpty());
        // The copy Syncthing made is in the trash (the windows share the last harness's).
        QVERIFY(!entriesOf(desktop.dataDir.filePath(u"Trash/files"_qs))
                     .filter(u"Apart.sync-conflict-"_qs)
                     .isEmpty());
        QVERIFY(laptop.dialogs.asked.isEmpty());
        QVERIFY(desktop.dialogs.asked.isEmpty());
        QTest::mouseClick(named<PictureButton>(b, "Command4"), Qt::LeftButton);
        QTest::mouseClick(named<PictureButton>(a, "Command4"), Qt::LeftButton);
        settle("both windows closed");
    }

    void onlyLoopback()
    {
        // Whatever discovery, relays, NAT or reports would open has had the whole run to do so.
        const QStringList foreign = m_pair->foreignSockets();
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(u'\n')));
    }
};

QTEST_MAIN(TestSync)
#include "tst_sync.moc"
