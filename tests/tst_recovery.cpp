// The recovery copy of an unwritten list survives the program being killed, a damaged,
// empty, huge or stale copy is never offered, a copy never wins over a file changed since, and
// no copy is ever written through a link or into a folder another user holds.

#include "lists/listfile.h"
#include "lists/recoverystore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using lists::RecoveryBase;
using lists::RecoveryCopy;
using lists::RecoveryOffer;
using lists::RecoveryStore;

namespace {

// Hidden names are listed too, so a temporary file left beside a copy shows in the counts the
// tests compare. A folder that does not exist gives an empty list, just like an empty one.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A file that cannot be opened and an empty file both give an empty array. A comparison with empty
// bytes therefore does not prove that the file exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes in place through the given path, so the parent folder must exist and a link there would
// be followed. A failing check returns from this helper alone: the test is marked as failed, but
// its caller runs on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Runs keepchild, as nobody where the test runs as root; its exit code.
int runChild(const QStringList &args)
{
    // -1 covers a child that did not start, ran past 30 seconds or died by a signal, and cannot be
    // confused with an exit code, which is 0 or more. A child still running at that point is
    // killed when the QProcess goes out of scope.
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList all = args;
    if (::geteuid() == 0)
        all << QStringLiteral("--as-nobody");
    child.start(QStringLiteral(KEEPCHILD_BINARY), all);
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit)
        return -1;
    return child.exitCode();
}

} // namespace

// Qt Test calls init and cleanup around each data row, so no row sees the files of another. The
// store under test gets state/recovery below the temporary folder, and the list files lie directly
// in that folder, beside the state folder. Most tests save through one store and then ask load,
// which goes by the list's path, and pending, which goes through the folder, because a bad copy
// has to be refused by both.
class TestRecovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roundTrip_data();
    void roundTrip();
    void newerCopyReplacesOlder();
    void keyedByFullPath();
    void damagedCopyIgnored_data();
    void damagedCopyIgnored();
    void copyUnderAnotherNameIgnored();
    void hugeCopyIgnored();
    void listFileGoneFolderThere();
    void listFolderGone();
    void unwritableFolderToldOnce_data();
    void unwritableFolderToldOnce();
    void survivesKill_data();
    void survivesKill();
    void offerByTheFileNow_data();
    void offerByTheFileNow();
    void olderCopyStillRead();
    void keptAsAListOfItsOwn();
    void neverThroughALink_data();
    void neverThroughALink();
    void olderFoldersMadePrivate();
    void folderOfAnotherUserRefused_data();
    void folderOfAnotherUserRefused();

private:
    // Gives the path without making the folder. Most tests leave that to the first save, so a
    // successful save also shows that the store creates both levels, state and recovery.
    QString folder() const { return m_dir->path() + QStringLiteral("/state/recovery"); }
    QString list(const QString &name) const { return m_dir->path() + QLatin1Char('/') + name; }
    // Lets a test reach the copy's file without knowing how the store names it.
    QString onlyCopy() const;

    // Held by pointer so that init can build a new folder for each row and cleanup can drop it,
    // which also deletes what the row left inside.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRecovery::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestRecovery::cleanup()
{
    m_dir.reset();
}

// Gives a path when the folder holds exactly one entry. With none, or with two because a temporary
// file stayed behind, the result is an empty string, and the steps that use it as a path fail.
QString TestRecovery::onlyCopy() const
{
    const QStringList names = entries(folder());
    return names.size() == 1 ? folder() + QLatin1Char('/') + names.first() : QString();
}

void TestRecovery::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("items") << QStringLiteral("Shopping.mv3")
                           << QStringLiteral("#  milk\r\n#  bread");
    // Load has to tell an empty text from no copy: this row expects an optional that holds an
    // empty string, while a removed copy gives nullopt.
    QTest::newRow("cleared list: empty text is a real change")
        << QStringLiteral("Shopping.mv3") << QString();
    // The text starts with the title line of a copy and goes on with a path and a length line. A
    // reader that searched for its header, or split the whole file into lines, would take part of
    // the text for header.
    QTest::newRow("text that looks like a header")
        << QStringLiteral("Shopping.mv3")
        << QStringLiteral("Molvane recovery copy 1\n/x\n3 abc\n#  a\r\n");
    QTest::newRow("accents and emoji")
        << QStringLiteral("Coração.mv3") << QStringLiteral("#  pão de açúcar 🍞");
    // The path takes one line of the copy's header, so a raw line break in the name would split
    // it. Percent encoding turns a\nb 100%.mv3 into a%0Ab%20100%25.mv3, and the percent sign has
    // to be encoded as well for the way back to be exact.
    QTest::newRow("line break and percent in the list's name")
        << QStringLiteral("a\nb 100%.mv3") << QStringLiteral("#  x");
    QTest::newRow("the longest list Add allows")
        << QStringLiteral("Big.mv3") << QString(60250, QLatin1Char('z'));
}

void TestRecovery::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, text);

    RecoveryStore store(folder());
    QVERIFY(store.save(list(name), text).ok);
    QCOMPARE(store.load(list(name)), std::optional<QString>(text));

    // A store of the next run finds it.
    const RecoveryStore next(folder());
    const QList<RecoveryCopy> pending = next.pending();
    QCOMPARE(pending.size(), 1);
    QCOMPARE(pending.first().listPath, list(name));
    QCOMPARE(pending.first().text, text);
    // Nobody else reads an unwritten list.
    QCOMPARE(QFile::permissions(onlyCopy()) & 0x0077, QFileDevice::Permissions());
    // 0x0077 picks the group and other bits out of QFileDevice::Permissions and leaves out the
    // owner's. The folder needs the check as well as the copy, since its listing alone would show
    // others that unwritten lists exist.
    QCOMPARE(QFile::permissions(folder()) & 0x0077, QFileDevice::Permissions());

    // After the remove the folder must be empty, with no side file left. The second remove below
    // finds nothing and still returns true, so a caller may remove without asking first whether a
    // copy exists.
    QVERIFY(store.remove(list(name)));
    QCOMPARE(store.load(list(name)), std::nullopt);
    QCOMPARE(next.pending().size(), 0);
    QCOMPARE(entries(folder()), QStringList());
    QVERIFY(store.remove(list(name)));
}

// Both saves name the same list and so land on the same file. The count of one at the end shows
// that neither the older text nor a temporary file stays beside the new copy.
void TestRecovery::newerCopyReplacesOlder()
{
    RecoveryStore store(folder());
    QVERIFY(store.save(list(QStringLiteral("A.mv3")), QStringLiteral("#  old")).ok);
    QVERIFY(store.save(list(QStringLiteral("A.mv3")), QStringLiteral("#  new")).ok);
    QCOMPARE(store.load(list(QStringLiteral("A.mv3"))), std::optional(QStringLiteral("#  new")));
    QCOMPARE(entries(folder()).size(), 1);
}

// Two lists share the file name A.mv3 and differ in their folder alone. If copies were named after
// the file name, the second save would overwrite the first, and removing one would lose the other.
void TestRecovery::keyedByFullPath()
{
    QVERIFY(QDir().mkpath(list(QStringLiteral("other"))));
    const QString here = list(QStringLiteral("A.mv3"));
    const QString there = list(QStringLiteral("other/A.mv3"));
    RecoveryStore store(folder());
    QVERIFY(store.save(here, QStringLiteral("#  here")).ok);
    QVERIFY(store.save(there, QStringLiteral("#  there")).ok);
    // The same list named by a relative or untidy path is the same list.
    const QString cwd = QDir::currentPath();
    // The working folder belongs to the whole process, so it is put back before the result is
    // compared. A failing comparison returns at once and would otherwise leave later tests inside
    // a folder that cleanup deletes.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    const std::optional<QString> relative = store.load(QStringLiteral("other/../A.mv3"));
    QDir::setCurrent(cwd);
    QCOMPARE(relative, std::optional(QStringLiteral("#  here")));

    // The order is checked too: A.mv3 comes before other/A.mv3. That fits the order of saving as
    // well as the order of the paths, so this test does not tell which of the two the store
    // follows.
    const QList<RecoveryCopy> pending = store.pending();
    QCOMPARE(pending.size(), 2);
    QCOMPARE(pending.at(0).listPath, here);
    QCOMPARE(pending.at(0).text, QStringLiteral("#  here"));
    QCOMPARE(pending.at(1).listPath, there);
    QCOMPARE(pending.at(1).text, QStringLiteral("#  there"));
    QVERIFY(store.remove(here));
    QCOMPARE(store.load(there), std::optional(QStringLiteral("#  there")));
}

void TestRecovery::damagedCopyIgnored_data()
{
    // The words -1, flip, header and relative are markers that the test turns into an edit of the
    // real copy. Other values are the new content itself.
    QTest::addColumn<QByteArray>("damage"); // what the copy's bytes become

    QTest::newRow("empty file") << QByteArray("");
    QTest::newRow("cut short") << QByteArray("-1");
    QTest::newRow("one byte of the text changed") << QByteArray("flip");
    // The length is given because the bytes begin with a NUL, at which a plain conversion would
    // stop and yield an empty array. It counts 2 odd bytes, a space, 7 letters and 3 line breaks,
    // 13 in all.
    QTest::newRow("garbage") << QByteArray("\x00\xff garbage\n\n\n", 13);
    QTest::newRow("header only") << QByteArray("header");
    QTest::newRow("another program's file") << QByteArray("[Trash Info]\nPath=/x\n");
    QTest::newRow("relative path recorded") << QByteArray("relative");
}

void TestRecovery::damagedCopyIgnored()
{
    QFETCH(QByteArray, damage);

    const QString path = list(QStringLiteral("A.mv3"));
    RecoveryStore store(folder());
    QVERIFY(store.save(path, QStringLiteral("#  milk\r\n#  bread")).ok);
    const QString copy = onlyCopy();
    QByteArray bytes = readAll(copy);
    // Each edit breaks one thing. Dropping the last byte changes the length, while flip keeps the
    // length and changes one byte, so a size check alone would miss it. The relative edit leaves
    // the text whole and swaps the recorded path, stored percent-encoded with its slashes kept,
    // for a bare file name.
    if (damage == "-1")
        bytes.chop(1);
    else if (damage == "flip")
        bytes[bytes.size() - 2] = 'X';
    else if (damage == "header")
        bytes = bytes.left(bytes.indexOf("#  milk"));
    else if (damage == "relative")
        bytes.replace(QFile::encodeName(path).toPercentEncoding("/"), "A.mv3");
    else
        bytes = damage;
    writeAll(copy, bytes);

    QCOMPARE(store.load(path), std::nullopt);
    QCOMPARE(store.pending().size(), 0);
    // A new save replaces the damaged copy.
    QVERIFY(store.save(path, QStringLiteral("#  eggs")).ok);
    QCOMPARE(store.load(path), std::optional(QStringLiteral("#  eggs")));
}

void TestRecovery::copyUnderAnotherNameIgnored()
{
    const QString first = list(QStringLiteral("A.mv3"));
    const QString second = list(QStringLiteral("B.mv3"));
    RecoveryStore store(folder());
    // B is saved first, while it is alone in the folder, because onlyCopy gives nothing once two
    // copies are there. A's copy is then made and removed, which leaves its place free for the
    // rename.
    QVERIFY(store.save(second, QStringLiteral("#  b")).ok);
    const QString secondCopy = onlyCopy();
    QVERIFY(store.save(first, QStringLiteral("#  a")).ok);
    QVERIFY(store.remove(first));
    // A copy's file name depends on the list's path and not on the store's folder. A second store
    // in another folder, given the same path, therefore shows the name that A's copy has in the
    // first.
    const QString firstCopyName = [&] {
        RecoveryStore probe(m_dir->path() + QStringLiteral("/probe"));
        probe.save(first, {});
        return entries(probe.folder()).first();
    }();
    // B's copy in A's place must not become A's text.
    QVERIFY(QFile::rename(secondCopy, folder() + QLatin1Char('/') + firstCopyName));
    // The file now has A's name but B's recorded path. Load for A must notice the mismatch, load
    // for B finds nothing under B's name, and pending must not offer the text under either path.
    QCOMPARE(store.load(first), std::nullopt);
    QCOMPARE(store.load(second), std::nullopt);
    QCOMPARE(store.pending().size(), 0);
}

void TestRecovery::hugeCopyIgnored()
{
    const QString path = list(QStringLiteral("A.mv3"));
    RecoveryStore store(folder());
    QVERIFY(store.save(path, QStringLiteral("#  a")).ok);
    QFile copy(onlyCopy());
    // Sparse: no disk is used, and a reader that read it whole would take the memory.
    QVERIFY(copy.resize(RecoveryStore::maxCopySize + 1));
    // One byte past maxCopySize is the smallest size that must be refused. Asking for the list by
    // name and going through the folder both have to keep to the limit.
    QCOMPARE(store.load(path), std::nullopt);
    QCOMPARE(store.pending().size(), 0);
}

// A list deleted outside while its window held changes: its folder is there, so the text
// is still offered and can be written back.
void TestRecovery::listFileGoneFolderThere()
{
    const QString path = list(QStringLiteral("Gone.mv3"));
    writeAll(path, "#  old\r\n");
    RecoveryStore store(folder());
    QVERIFY(store.save(path, QStringLiteral("#  unwritten")).ok);
    QVERIFY(QFile::remove(path));
    const QList<RecoveryCopy> pending = store.pending();
    QCOMPARE(pending.size(), 1);
    QCOMPARE(pending.first().text, QStringLiteral("#  unwritten"));
}

void TestRecovery::listFolderGone()
{
    const QString gone = list(QStringLiteral("usb"));
    QVERIFY(QDir().mkpath(gone));
    RecoveryStore store(folder());
    QVERIFY(store.save(gone + QStringLiteral("/A.mv3"), QStringLiteral("#  a")).ok);
    QVERIFY(store.save(list(QStringLiteral("B.mv3")), QStringLiteral("#  b")).ok);
    // A.mv3 loses its whole folder while B.mv3 keeps its own. Pending leaves out a copy whose list
    // has no folder to be written back to, but the copy stays on disk, as the load at the end
    // shows.
    QVERIFY(QDir(gone).removeRecursively());

    const QList<RecoveryCopy> pending = store.pending();
    QCOMPARE(pending.size(), 1);
    QCOMPARE(pending.first().listPath, list(QStringLiteral("B.mv3")));
    // Still loadable by name: the window may ask for it if the folder comes back.
    QCOMPARE(store.load(gone + QStringLiteral("/A.mv3")), std::optional(QStringLiteral("#  a")));
}

void TestRecovery::unwritableFolderToldOnce_data()
{
    QTest::addColumn<QString>("blocked"); // a file where a folder must be

    QTest::newRow("the folder is a file") << QStringLiteral("state/recovery");
    QTest::newRow("its parent is a file") << QStringLiteral("state");
}

void TestRecovery::unwritableFolderToldOnce()
{
    QFETCH(QString, blocked);

    const QString blocker = m_dir->path() + QLatin1Char('/') + blocked;
    // Makes the folders above the blocking file: state for the first row, and nothing new for the
    // second, whose parent is the temporary folder. A file in a folder's place stops root too,
    // which missing permissions would not.
    QVERIFY(QDir().mkpath(QFileInfo(blocker).path()));
    writeAll(blocker, "file");
    QVERIFY(QFileInfo(blocker).isFile());
    RecoveryStore store(folder());
    const lists::RecoverySave first
        = store.save(list(QStringLiteral("A.mv3")), QStringLiteral("#  a"));
    QVERIFY(!first.ok);
    QVERIFY(first.firstFailure);
    QVERIFY(!first.error.isEmpty());
    // The same store object is used on purpose, since it remembers that it has already failed.
    // Later saves still report ok as false, but firstFailure is true just once, so a caller can
    // show one message for a run of failing saves.
    for (int i = 0; i < 3; ++i) {
        const lists::RecoverySave again
            = store.save(list(QStringLiteral("A.mv3")), QStringLiteral("#  b"));
        QVERIFY(!again.ok);
        QVERIFY(!again.firstFailure);
    }
    QCOMPARE(store.load(list(QStringLiteral("A.mv3"))), std::nullopt);
    QCOMPARE(store.pending().size(), 0);
    // With no usable folder there is no copy, so remove has nothing to do and succeeds, as it does
    // after a normal removal.
    QVERIFY(store.remove(list(QStringLiteral("A.mv3"))));
}

void TestRecovery::survivesKill_data()
{
    QTest::addColumn<bool>("whileSaving");

    QTest::newRow("killed after the copy was saved") << false;
    QTest::newRow("killed while saving over and over") << true;
}

// A real SIGKILL: no handler, no flush, no destructor runs in the child.
void TestRecovery::survivesKill()
{
    QFETCH(bool, whileSaving);

    const QString path = list(QStringLiteral("Unwritten.mv3"));
    // Each under the system's limit of one argument, 128 KiB.
    const QString one = QStringLiteral("#  first\r\n") + QString(60000, QLatin1Char('1'));
    // The lengths differ so that a mixed copy shows: the first text has 60010 characters and the
    // second 40011. Writing the second over the first in place, without cutting the file, would
    // leave 19999 old characters at its end.
    const QString two = QStringLiteral("#  second\r\n") + QString(40000, QLatin1Char('2'));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{whileSaving ? QStringLiteral("churn") : QStringLiteral("save"), folder(), path,
                     one};
    if (whileSaving)
        args << two;
    child.start(QStringLiteral(KEEPCHILD_BINARY), args);
    QVERIFY(child.waitForStarted(30000));
    // The child's first output is the signal to go on. In the save case nothing else is waited for
    // before the kill, so the child must print after its copy is complete. Standard output is not
    // forwarded, which is why it can be read here.
    QVERIFY(child.waitForReadyRead(30000));
    if (whileSaving) {
        // Let it overwrite the copy many times first.
        QTRY_VERIFY_WITH_TIMEOUT(RecoveryStore(folder()).load(path).has_value(), 30000);
        QTest::qWait(300);
    }
    // Makes sure that the signal hits a living process. A child that had already ended by itself
    // would have run its normal exit, and the test would prove nothing about a kill.
    QCOMPARE(child.state(), QProcess::Running);
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    const RecoveryStore next(folder());
    const QList<RecoveryCopy> pending = next.pending();
    QCOMPARE(pending.size(), 1);
    QCOMPARE(pending.first().listPath, path);
    // Nobody can know which save was the last to finish, so either text is right as long as it is
    // whole.
    if (whileSaving)
        QVERIFY2(pending.first().text == one || pending.first().text == two, "a mixed copy");
    else
        QCOMPARE(pending.first().text, one);
    // Only the copy: a temporary file of the interrupted save is no copy.
    QCOMPARE(next.pending().size(), 1);
}

void TestRecovery::offerByTheFileNow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>(
        "recorded");                    // what the copy says the file held: held, missing, unknown
    QTest::addColumn<QString>("since"); // what happened to the file after the copy
    QTest::addColumn<RecoveryOffer>("offer");

    const QString plain = QStringLiteral("Shop.mv3");
    const QString defaultList = QStringLiteral("Molvane3.mv3");
    // The rows vary what the copy recorded about the list's file and what happened to that file
    // later. Restore needs a file still in its recorded state, a text already in the file drops
    // the copy, and other differences put the recovered text aside as changed or deleted.
    QTest::newRow("file as the copy found it") << plain << "held"
                                               << "nothing" << RecoveryOffer::Restore;
    QTest::newRow("another program changed it") << plain << "held"
                                                << "changed" << RecoveryOffer::AsideChanged;
    // Both contents have 19 bytes and differ in one letter, milk against silk, so comparing sizes
    // would wrongly give Restore.
    QTest::newRow("changed, same size") << plain << "held"
                                        << "same size" << RecoveryOffer::AsideChanged;
    QTest::newRow("the file holds the text already") << plain << "held"
                                                     << "written" << RecoveryOffer::Drop;
    QTest::newRow("deleted since") << plain << "held"
                                   << "deleted" << RecoveryOffer::AsideDeleted;
    QTest::newRow("the default list deleted since") << defaultList << "held"
                                                    << "deleted" << RecoveryOffer::AsideDeleted;
    QTest::newRow("the default list before its first write") << defaultList << "missing"
                                                             << "nothing" << RecoveryOffer::Restore;
    QTest::newRow("made by another program since") << defaultList << "missing"
                                                   << "made" << RecoveryOffer::AsideChanged;
    QTest::newRow("an older run's copy, the file there")
        << plain << "unknown"
        << "nothing" << RecoveryOffer::AsideChanged;
    QTest::newRow("an older run's copy, the file gone") << plain << "unknown"
                                                        << "deleted" << RecoveryOffer::AsideDeleted;
    // Without a record, a missing file could mean deleted or not yet written. For the default
    // list, which can be shown before it has a file, the answer is Restore. The same state gives
    // AsideDeleted for another list in the row above.
    QTest::newRow("an older run's copy of the default list, no file")
        << defaultList << "unknown"
        << "deleted" << RecoveryOffer::Restore;
}

void TestRecovery::offerByTheFileNow()
{
    QFETCH(QString, name);
    QFETCH(QString, recorded);
    QFETCH(QString, since);
    QFETCH(RecoveryOffer, offer);

    const QString path = list(name);
    const QByteArray original = "#  milk\r\n#  bread\r\n";
    const QString unwritten = QStringLiteral("#  milk\r\n#  bread\r\n#  eggs");
    // Whatever the row, the file holds the original text at the moment of the save, or does not
    // exist when the row says missing. The base stays as constructed for the unknown rows.
    if (recorded != u"missing" || since == u"nothing")
        writeAll(path, original);
    if (recorded == u"missing")
        QFile::remove(path);
    RecoveryBase base;
    if (recorded == u"held")
        base = RecoveryBase::of(true, original);
    else if (recorded == u"missing")
        base = RecoveryBase::of(false, {});
    RecoveryStore store(folder());
    QVERIFY(store.save(path, unwritten, base).ok);

    // These changes come after the save, so the recorded base is out of date by now. The written
    // case adds a closing line break that the window's text lacks, and the offer must still see
    // the two as equal.
    if (since == u"changed")
        writeAll(path, "#  milk\r\n#  bread\r\n#  from the phone\r\n");
    else if (since == u"same size")
        writeAll(path, "#  silk\r\n#  bread\r\n");
    else if (since == u"written")
        writeAll(path, unwritten.toUtf8() + "\r\n");
    else if (since == u"deleted")
        QVERIFY(QFile::remove(path));
    else if (since == u"made")
        writeAll(path, "#  theirs\r\n");
    const QByteArray onDisk = readAll(path);

    const QList<RecoveryCopy> pending = RecoveryStore(folder()).pending();
    QCOMPARE(pending.size(), 1);
    QCOMPARE(pending.first().base, base);
    QCOMPARE(lists::offerFor(pending.first()), offer);
    QCOMPARE(readAll(path), onDisk); // judging writes nothing
}

// A copy an older run wrote, before copies recorded the file: read, its base unknown.
void TestRecovery::olderCopyStillRead()
{
    const QString path = list(QStringLiteral("Old.mv3"));
    const QByteArray text = "#  kept";
    RecoveryStore store(folder());
    // A normal save comes first to get a file under the right name. Its bytes are then replaced,
    // because a copy under another name would be ignored whatever it holds.
    QVERIFY(store.save(path, QString::fromUtf8(text)).ok);
    const QString copy = onlyCopy();
    // The older layout has a title line, the percent-encoded path, a line with the text's length
    // and its SHA-256 in hex, and then the text. For this text of 7 bytes the third line starts
    // with 7 and a space.
    const QByteArray old
        = "Molvane recovery copy 1\n" + QFile::encodeName(path).toPercentEncoding("/") + "\n"
          + QByteArray::number(text.size()) + ' '
          + QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex() + "\n" + text;
    writeAll(copy, old);
    const QList<RecoveryCopy> pending = store.pending();
    QCOMPARE(pending.size(), 1);
    QCOMPARE(pending.first().text, QString::fromUtf8(text));
    QCOMPARE(pending.first().base.state, RecoveryBase::Unknown);
}

void TestRecovery::keptAsAListOfItsOwn()
{
    const QString path = list(QStringLiteral("Shop.mv3"));
    writeAll(path, "#  theirs\r\n");
    const QDateTime saved(QDate(2026, 3, 4), QTime(5, 6, 7));
    const RecoveryCopy copy{path, QStringLiteral("#  mine\r\n#  ours"), {}, saved};

    const lists::KeptRecovery first = lists::keepRecoveredCopy(copy);
    QVERIFY2(first.ok, qPrintable(first.error));
    QCOMPARE(first.fileName, QStringLiteral("Shop (recovered 2026-03-04 05-06-07).mv3"));
    // The text in the copy has no closing line break, and the kept file gets one, as a list file
    // has.
    QCOMPARE(readAll(list(first.fileName)), QByteArray("#  mine\r\n#  ours\r\n"));
    // Never over another list, nor over the first one kept.
    const lists::KeptRecovery second = lists::keepRecoveredCopy(copy);
    QVERIFY(second.ok);
    // The saved time is the same, so the first name is taken and a 2 is added before the ending.
    QCOMPARE(second.fileName, QStringLiteral("Shop (recovered 2026-03-04 05-06-07) 2.mv3"));
    QCOMPARE(readAll(list(first.fileName)), QByteArray("#  mine\r\n#  ours\r\n"));
    QCOMPARE(readAll(path), QByteArray("#  theirs\r\n"));
}

void TestRecovery::neverThroughALink_data()
{
    QTest::addColumn<QString>("link");   // relative to the temporary folder
    QTest::addColumn<QString>("target"); // what it points at, a file or a folder
    QTest::addColumn<bool>("refused");   // the save fails (with a reason) rather than follow it

    // The copy's own name is found after a first save.
    QTest::newRow("link in the copy's place")
        << QStringLiteral("<copy>") << QStringLiteral("victim") << false;
    QTest::newRow("recovery folder is a link")
        << QStringLiteral("state/recovery") << QStringLiteral("elsewhere") << true;
    QTest::newRow("state folder is a link")
        << QStringLiteral("state") << QStringLiteral("elsewhere") << true;
}

void TestRecovery::neverThroughALink()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(bool, refused);

    const QString path = list(QStringLiteral("A.mv3"));
    const QString victim = m_dir->path() + QStringLiteral("/victim");
    const QString elsewhere = m_dir->path() + QStringLiteral("/elsewhere");
    writeAll(victim, "private");
    // A ready recovery folder waits behind the link. A store that followed the state link would
    // find all it needs there and save without an error, so the checks that this folder stays
    // empty mean something.
    QVERIFY(QDir().mkpath(elsewhere + QStringLiteral("/recovery")));
    // The store's folders under a base, so that the state folder itself is checked too.
    QVERIFY(QDir().mkpath(m_dir->path() + QStringLiteral("/state")));
    // A link cannot be made where a name is taken. The state folder is removed for the row that
    // replaces it, and stays for the other rows, which need it as a parent or for a first save.
    if (link == u"state")
        QVERIFY(QDir().rmdir(m_dir->path() + QStringLiteral("/state")));
    RecoveryStore store(folder(), m_dir->path());
    QString planted = m_dir->path() + QLatin1Char('/') + link;
    if (link == u"<copy>") {
        // The first save shows the copy's name, and the file is then removed so that the link can
        // take exactly that place.
        QVERIFY(store.save(path, QStringLiteral("#  first")).ok);
        planted = onlyCopy();
        QVERIFY(QFile::remove(planted));
    }
    QVERIFY(QFile::link(m_dir->path() + QLatin1Char('/') + target, planted));

    const lists::RecoverySave saved = store.save(path, QStringLiteral("#  second"));
    QCOMPARE(saved.ok, !refused);
    QCOMPARE(readAll(victim), QByteArray("private"));
    // Both levels are looked at, because a followed link at state/recovery would put the copy
    // straight into elsewhere, and one at state would put it into elsewhere/recovery.
    QCOMPARE(entries(elsewhere + QStringLiteral("/recovery")), QStringList());
    QCOMPARE(entries(elsewhere), QStringList{QStringLiteral("recovery")});
    if (refused) {
        QVERIFY2(saved.error.contains(planted), qPrintable(saved.error));
        return;
    }
    // The link itself was replaced by the copy.
    QVERIFY(!QFileInfo(planted).isSymLink());
    QCOMPARE(store.load(path), std::optional(QStringLiteral("#  second")));
}

// An older run made the state folders with the umask's mode.
void TestRecovery::olderFoldersMadePrivate()
{
    const QString state = m_dir->path() + QStringLiteral("/state");
    QVERIFY(QDir().mkpath(folder()));
    for (const QString &made : {state, folder()})
        QCOMPARE(::chmod(QFile::encodeName(made).constData(), 0755), 0);
    RecoveryStore store(folder(), m_dir->path());
    QVERIFY(store.save(list(QStringLiteral("A.mv3")), QStringLiteral("#  a")).ok);
    for (const QString &made : {state, folder()})
        QCOMPARE(QFile::permissions(made) & 0x0077, QFileDevice::Permissions());
}

void TestRecovery::folderOfAnotherUserRefused_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("another user made the folder") << "made";
    QTest::newRow("another user planted a link to a folder of theirs") << "planted";
    QTest::newRow("a folder others can write") << "shared";
}

// A state home others can write (a shared temporary folder): another user gets there first.
void TestRecovery::folderOfAnotherUserRefused()
{
    QFETCH(QString, how);

    const QString shared = m_dir->path() + QStringLiteral("/shared");
    QVERIFY(QDir().mkpath(shared));
    // The sticky bit lets everybody create entries here but remove just their own, as in /tmp. The
    // mode is set by chmod because the umask would take bits away from mkdir. The temporary folder
    // itself is opened for passing through, or nobody could not reach the shared one.
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
    const QString own = shared + QStringLiteral("/Harvolt");
    // Needs no second user: the folder is the test's own, and its mode alone makes it unfit,
    // because others could swap what lies inside.
    if (how == u"shared") {
        QVERIFY(QDir().mkdir(own));
        QCOMPARE(::chmod(QFile::encodeName(own).constData(), 0777), 0);
    } else {
        if (::geteuid() != 0)
            QSKIP("needs another user: run as root, which drops a child to nobody");
        const QString theirs = shared + QStringLiteral("/theirs");
        QCOMPARE(runChild({QStringLiteral("folder"), how == u"made" ? own : theirs}), 0);
        if (how == u"planted")
            QCOMPARE(runChild({QStringLiteral("plant"), own, theirs}), 0);
    }
    const QString recovery = own + QStringLiteral("/Molvane/recovery");
    RecoveryStore store(recovery, shared);
    const lists::RecoverySave saved
        = store.save(list(QStringLiteral("A.mv3")), QStringLiteral("#  a"));
    QVERIFY(!saved.ok);
    QVERIFY2(saved.error.contains(own), qPrintable(saved.error));
    // Asked directly because a failed save carries a text and no kind. The three cases must stay
    // distinct: a folder with another owner, a link where a folder should be, and a folder others
    // may write to.
    const lists::PrivateFolder checked = lists::makePrivateFolder(recovery, shared);
    QCOMPARE(checked.fault, how == u"made"      ? lists::PrivateFolder::OthersOwn
                            : how == u"planted" ? lists::PrivateFolder::NotFolder
                                                : lists::PrivateFolder::OthersWrite);
    QVERIFY(!QFileInfo::exists(own + QStringLiteral("/Molvane")));
}

// Runs with a core application, so no display is needed.
QTEST_GUILESS_MAIN(TestRecovery)
#include "tst_recovery.moc"
