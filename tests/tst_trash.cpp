// A deleted list goes to the desktop trash, or where that cannot take it to the program's
// backup folder; never is it gone for good, and never left in the list folder.

#include "app/statedirectory.h"
#include "platform/trash.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using platform::TrashResult;

namespace {

// A file that cannot be opened gives the marker "<unreadable>", so a missing file never compares
// equal to an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// QVERIFY and QCOMPARE leave only this helper when they fail: the failure is recorded, but the
// calling test goes on. The parent folder must exist already. The file closes on return, so the
// bytes can be read back at once.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Hidden entries count too, so a stray dot file makes a comparison fail. A folder that does not
// exist gives an empty list, just as an empty folder does.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// True when /dev/shm has another device number than the path and can be written to. Between two
// devices a plain rename fails, which is what the tests using this need. The two stat calls come
// first, as they fill the structures that the comparison reads.
bool onSeparateShm(const QString &path)
{
    struct stat here;
    struct stat shm;
    return ::stat("/dev/shm", &shm) == 0 && ::stat(QFile::encodeName(path).constData(), &here) == 0
           && here.st_dev != shm.st_dev && ::access("/dev/shm", W_OK) == 0;
}

} // namespace

// Runs platform::moveListToTrash() on real files below a fresh temporary root. init() points the
// home, data home and state home there, so a test steers the outcome by what it puts in the way:
// nothing for the trash, a file named "data" to force the backup folder, and an obstacle in both
// to make the deletion fail. Tests then compare the returned status and location with what is on
// disk. cleanup() puts the environment and the working directory back.
class TestTrash : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs init() and cleanup() around each data row as well as each plain test, so no row
    // sees the files of the row before.
    void init();
    void cleanup();

    void intoTheTrash_data();
    void intoTheTrash();
    void sameNameTwiceInTheTrash();
    void unusableTrash_data();
    void unusableTrash();
    void sameNameTwiceInTheBackup();
    void unwritableTrashWithoutRights();
    void backupOnAnotherFileSystem();
    void trashOfAnotherFileSystem();
    void backupInsideTheListFolderRefused();
    void missingFile();
    void foldersOfOthersRefused_data();
    void foldersOfOthersRefused();

private:
    QString lists() const { return m_root + QStringLiteral("/lists"); }
    QString trash() const { return m_root + QStringLiteral("/data/Trash"); }
    // The two middle folders are the organization and application names set in initTestCase(); the
    // three must change together.
    QString backup() const { return m_root + QStringLiteral("/state/Harvolt/Molvane/deleted"); }
    QString makeList(const QString &name, const QByteArray &bytes) const;

    // Held by pointer so that init() can make a new folder for each test and cleanup() can delete
    // it at a set moment.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_cwd;
    // The path of m_dir with links resolved. lists(), trash() and backup() are built from it, so
    // they are valid only once init() has set it.
    QString m_root;
    QString m_savedCwd;
    QMap<QByteArray, QByteArray> m_savedEnv;
};

void TestTrash::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Harvolt"));
    QCoreApplication::setApplicationName(QStringLiteral("Molvane"));
    // Taken once, before init() first overwrites them; cleanup() writes these values back after
    // each test.
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        m_savedEnv.insert(name, qgetenv(name));
    m_savedCwd = QDir::currentPath();
}

// The home, data home and state home all in one temporary folder, on one file system.
void TestTrash::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The temporary folder may be reached through a link. Resolving it here lets the tests compare
    // returned locations with these paths as plain strings.
    m_root = QFileInfo(m_dir->path()).canonicalFilePath();
    // Only the list folder is made. The data and state homes do not exist yet, so a test can put a
    // file in their place, and a folder found there later was made during the test.
    QVERIFY(QDir().mkpath(lists()));
    qputenv("HOME", m_root.toUtf8());
    qputenv("XDG_DATA_HOME", (m_root + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_STATE_HOME", (m_root + QStringLiteral("/state")).toUtf8());
    // Nothing may land in the working directory.
    m_cwd = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(m_cwd->path()));
}

void TestTrash::cleanup()
{
    // Checked while the folder still exists; after the reset below, a stray file would be gone
    // unseen.
    QCOMPARE(entries(m_cwd->path()), QStringList());
    // Leave the temporary folder before it is deleted, or the process would be left in a working
    // directory that no longer exists.
    QDir::setCurrent(m_savedCwd);
    for (auto it = m_savedEnv.cbegin(); it != m_savedEnv.cend(); ++it)
        qputenv(it.key().constData(), it.value());
    m_cwd.reset();
    m_dir.reset();
}

// Gives back the full path, ready for moveListToTrash(). A list of the same name is overwritten,
// and the list folder from init() must exist.
QString TestTrash::makeList(const QString &name, const QByteArray &bytes) const
{
    const QString path = lists() + QLatin1Char('/') + name;
    writeAll(path, bytes);
    return path;
}

void TestTrash::intoTheTrash_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("encodedName"); // as Path= must hold it

    // The expected names are written out by hand rather than computed, so the encoder is not
    // checked against itself. In the next row "%" becomes %25 and a space %20; without the first,
    // a reader would take "% o" for an escape.
    QTest::newRow("plain name") << QStringLiteral("Shopping.mv3") << QByteArray("Shopping.mv3");
    QTest::newRow("space and percent escaped")
        << QStringLiteral("50% off now.mv3") << QByteArray("50%25%20off%20now.mv3");
    QTest::newRow("accented letters as UTF-8 bytes")
        << QStringLiteral("Coração.mv3") << QByteArray("Cora%C3%A7%C3%A3o.mv3");
    // A raw line break would split Path= over two lines of the record and make its rest look like
    // a line of its own.
    QTest::newRow("line break in the name")
        << QStringLiteral("a\nb.mv3") << QByteArray("a%0Ab.mv3");
}

void TestTrash::intoTheTrash()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, encodedName);

    const QByteArray bytes = "#  milk\r\n#  bread\r\n";
    const QString path = makeList(name, bytes);
    // The record holds whole seconds, so the limits are widened by one second. A deletion at
    // 10:00:05.700 is recorded as 10:00:05, which would be earlier than a start taken at
    // 10:00:05.600.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const TrashResult result = platform::moveListToTrash(path);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    QCOMPARE(result.status, TrashResult::Trashed);
    QCOMPARE(result.location, trash() + QStringLiteral("/files/") + name);
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(entries(lists()), QStringList());
    QCOMPARE(readAll(result.location), bytes);

    const QByteArray info
        = readAll(trash() + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
    const QList<QByteArray> lines = info.split('\n');
    // Three lines, each ended by a line break, split into four parts with the last one empty. An
    // unescaped break in the name would give five.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QByteArray("[Trash Info]"));
    // The folder part is escaped here with its slashes kept, as the record separates folders by
    // plain slashes; only the name comes from the data row.
    QCOMPARE(lines.at(1),
             "Path=" + QFile::encodeName(lists()).toPercentEncoding("/") + '/' + encodedName);
    QVERIFY(lines.at(2).startsWith("DeletionDate="));
    // "DeletionDate=" is 13 characters long, so mid(13) leaves the bare time. It has no zone and
    // is read as local time, like the two limits.
    const QDateTime deleted = QDateTime::fromString(QString::fromLatin1(lines.at(2).mid(13)),
                                                    QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    QVERIFY2(deleted.isValid() && deleted >= before && deleted <= after, lines.at(2).constData());
    QCOMPARE(lines.at(3), QByteArray());
    // A trash made here is the user's alone.
    QCOMPARE(QFile::permissions(trash()) & 0x0077, QFileDevice::Permissions());
}

// The first call has moved A.mv3 away, so the second makeList() writes a new file under the same
// name. Both must survive in the trash, each with its own contents.
void TestTrash::sameNameTwiceInTheTrash()
{
    const TrashResult first = platform::moveListToTrash(makeList(QStringLiteral("A.mv3"), "one"));
    const TrashResult second = platform::moveListToTrash(makeList(QStringLiteral("A.mv3"), "two"));
    QCOMPARE(first.status, TrashResult::Trashed);
    QCOMPARE(second.status, TrashResult::Trashed);
    QVERIFY(first.location != second.location);
    QCOMPARE(readAll(first.location), QByteArray("one"));
    QCOMPARE(readAll(second.location), QByteArray("two"));

    const QStringList files = entries(trash() + QStringLiteral("/files"));
    QCOMPARE(files.size(), 2);
    QCOMPARE(entries(trash() + QStringLiteral("/info")).size(), 2);
    // Both records name the same original path, since both lists came from there; only the names
    // inside the trash differ.
    const QByteArray pathLine = "Path=" + QFile::encodeName(lists()) + "/A.mv3\n";
    for (const QString &file : files) {
        // A record belongs to its file by name alone: the name in the files folder plus
        // ".trashinfo". Looking it up from the file proves that the pair matches.
        const QByteArray info
            = readAll(trash() + QStringLiteral("/info/") + file + QStringLiteral(".trashinfo"));
        QVERIFY2(info.contains(pathLine), info.constData());
    }
}

void TestTrash::unusableTrash_data()
{
    QTest::addColumn<QString>("obstacle"); // a file where a folder must be

    // Each path is relative to the test's root. The obstacles sit at different depths, so the move
    // is stopped at the data home, at the trash itself or at one of its two inner folders.
    QTest::newRow("trash is a file") << QStringLiteral("data/Trash");
    QTest::newRow("files folder is a file") << QStringLiteral("data/Trash/files");
    QTest::newRow("info folder is a file") << QStringLiteral("data/Trash/info");
    QTest::newRow("data home is a file") << QStringLiteral("data");
}

void TestTrash::unusableTrash()
{
    QFETCH(QString, obstacle);

    const QString blocker = m_root + QLatin1Char('/') + obstacle;
    // Makes the folders above the obstacle only, so that the obstacle's own name is free for a
    // file.
    QVERIFY(QDir().mkpath(QFileInfo(blocker).path()));
    writeAll(blocker, "not a folder");
    const QString path = makeList(QStringLiteral("Work.mv3"), "#  report");

    const TrashResult result = platform::moveListToTrash(path);
    QCOMPARE(result.status, TrashResult::KeptInBackup);
    QCOMPARE(result.location, backup() + QStringLiteral("/Work.mv3"));
    // The list is kept, yet the reason why the trash was not used must still be reported.
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(platform::deletedListsDirectory(), backup());
    QCOMPARE(readAll(result.location), QByteArray("#  report"));
    QCOMPARE(entries(lists()), QStringList());
    // The file in the way belongs to the user and must be neither replaced nor emptied.
    QCOMPARE(readAll(blocker), QByteArray("not a folder"));
    // No half-made trash entry is left behind.
    if (QFileInfo(trash() + QStringLiteral("/info")).isDir())
        QCOMPARE(entries(trash() + QStringLiteral("/info")), QStringList());
}

// With a file as data home, three deletions of one name end up in the backup folder. None may
// overwrite an earlier one. The date check also accepts yesterday, for a run that passes midnight
// between the deletion and the check.
void TestTrash::sameNameTwiceInTheBackup()
{
    writeAll(m_root + QStringLiteral("/data"), "no data home");
    const TrashResult first = platform::moveListToTrash(makeList(QStringLiteral("A.mv3"), "one"));
    const TrashResult second = platform::moveListToTrash(makeList(QStringLiteral("A.mv3"), "two"));
    const TrashResult third = platform::moveListToTrash(makeList(QStringLiteral("A.mv3"), "3"));
    QCOMPARE(first.status, TrashResult::KeptInBackup);
    QCOMPARE(second.status, TrashResult::KeptInBackup);
    QCOMPARE(third.status, TrashResult::KeptInBackup);
    QCOMPARE(readAll(first.location), QByteArray("one"));
    QCOMPARE(readAll(second.location), QByteArray("two"));
    QCOMPARE(readAll(third.location), QByteArray("3"));
    QCOMPARE(entries(backup()).size(), 3);
    // The later ones carry the time of deletion, so the user can tell them apart.
    QVERIFY2(
        second.location.contains(QDate::currentDate().toString(Qt::ISODate))
            || second.location.contains(QDate::currentDate().addDays(-1).toString(Qt::ISODate)),
        qPrintable(second.location));
    // The added time must go before the extension, so the kept file still has the ending of a
    // list.
    QVERIFY(second.location.endsWith(QLatin1String(".mv3")));
}

// A read-only info folder must not make the deletion loop or hard-delete: it needs a user the
// permissions hold for, so as root the child drops to nobody.
void TestTrash::unwritableTrashWithoutRights()
{
    const QString path = makeList(QStringLiteral("Home.mv3"), "#  keys");
    // The trash is complete and usable but for the rights on its info folder, so nothing else can
    // be the reason for the backup.
    QVERIFY(QDir().mkpath(trash() + QStringLiteral("/files")));
    QVERIFY(QDir().mkpath(trash() + QStringLiteral("/info")));
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        constexpr uid_t nobody = 65534;
        // The child must own the whole tree. It has to take the list out of its folder and make
        // the state folder in the root, and a trash of another owner would be refused before its
        // rights mattered.
        for (const QString &dir :
             {m_root, lists(), path, m_root + QStringLiteral("/data"), trash(),
              trash() + QStringLiteral("/files"), trash() + QStringLiteral("/info")})
            QCOMPARE(::chown(QFile::encodeName(dir).constData(), nobody, nobody), 0);
    }
    // Readable and searchable but not writable, so no record can be made in it. Set after the
    // folders exist and have their owner.
    QVERIFY(QFile::setPermissions(trash() + QStringLiteral("/info"),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    QProcess child;
    // The child's error output goes to the test log, while its standard output stays apart to be
    // parsed below. It inherits the environment from init() and so uses the same homes.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{QStringLiteral("trash"), path};
    if (asRoot)
        args << QStringLiteral("--as-nobody");
    child.start(QStringLiteral(KEEPCHILD_BINARY), args);
    // A deletion that keeps retrying fails here after 30 seconds instead of hanging the test run.
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    // The child prints the status as a number on the first line and the location in UTF-8 on the
    // second.
    const QList<QByteArray> said = child.readAllStandardOutput().split('\n');
    QVERIFY(said.size() >= 2);
    QCOMPARE(said.at(0).toInt(), int(TrashResult::KeptInBackup));
    QCOMPARE(QString::fromUtf8(said.at(1)), backup() + QStringLiteral("/Home.mv3"));
    QCOMPARE(readAll(backup() + QStringLiteral("/Home.mv3")), QByteArray("#  keys"));
    QCOMPARE(entries(lists()), QStringList());
    // Without a record the list must not stay in the trash's files folder either.
    QCOMPARE(entries(trash() + QStringLiteral("/files")), QStringList());
}

void TestTrash::backupOnAnotherFileSystem()
{
    if (!onSeparateShm(m_root))
        QSKIP("needs /dev/shm on a file system of its own");
    QTemporaryDir otherFs(QStringLiteral("/dev/shm/tst_trash-XXXXXX"));
    QVERIFY(otherFs.isValid());
    // Moves only the state home to the other file system; the list stays under the root, so the
    // backup has to copy bytes across instead of renaming. cleanup() restores the variable.
    qputenv("XDG_STATE_HOME", QFile::encodeName(otherFs.path()));
    writeAll(m_root + QStringLiteral("/data"), "no data home");
    const QString path = makeList(QStringLiteral("Far.mv3"), QByteArray(200000, 'x'));
    // The list is private to its owner before the move; the copy is checked for the same below.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    const TrashResult result = platform::moveListToTrash(path);
    QCOMPARE(result.status, TrashResult::KeptInBackup);
    QCOMPARE(result.location, otherFs.path() + QStringLiteral("/Harvolt/Molvane/deleted/Far.mv3"));
    QCOMPARE(readAll(result.location), QByteArray(200000, 'x'));
    // Qt's permission flags use one hexadecimal digit for each class of user: 0x0070 is the group
    // and 0x0007 the others, so both must have no rights.
    QCOMPARE(QFile::permissions(result.location) & 0x0077, QFileDevice::Permissions());
    QCOMPARE(entries(lists()), QStringList());
}

// A list on another file system goes to that file system's own trash, where Path= is
// relative to its top directory. /dev/shm is the only other file system the test can count
// on; it removes what it put there.
void TestTrash::trashOfAnotherFileSystem()
{
    if (!onSeparateShm(m_root))
        QSKIP("needs /dev/shm on a file system of its own");
    QTemporaryDir otherFs(QStringLiteral("/dev/shm/tst_trash-XXXXXX"));
    QVERIFY(otherFs.isValid());
    // The freedesktop.org trash rules name a user's own trash at the top of a file system
    // ".Trash-" plus the user id.
    const QString topTrash = QStringLiteral("/dev/shm/.Trash-%1").arg(::getuid());
    // A shared .Trash folder takes precedence under those rules, so the list could go somewhere
    // other than the path expected here.
    if (QFileInfo::exists(QStringLiteral("/dev/shm/.Trash")))
        QSKIP("/dev/shm has a shared trash of its own");
    // Must be known before the move creates the folder: a trash that was there already belongs to
    // the user and is not removed below.
    const bool madeHere = !QFileInfo::exists(topTrash);
    const QString path = otherFs.path() + QStringLiteral("/Other list.mv3");
    writeAll(path, "#  far");

    const TrashResult result = platform::moveListToTrash(path);
    // The name is taken from the result, since the trash may already hold an "Other list.mv3" and
    // the new one then needs another name.
    const QString info = topTrash + QStringLiteral("/info/") + QFileInfo(result.location).fileName()
                         + QStringLiteral(".trashinfo");
    // Read both files and clear up first, then compare. A failing check returns at once and would
    // leave the files in the real /dev/shm.
    const QByteArray record = readAll(info);
    const QByteArray bytes = readAll(result.location);
    QFile::remove(result.location);
    QFile::remove(info);
    if (madeHere)
        QDir(topTrash).removeRecursively();

    QCOMPARE(result.status, TrashResult::Trashed);
    QCOMPARE(QFileInfo(result.location).path(), topTrash + QStringLiteral("/files"));
    QCOMPARE(bytes, QByteArray("#  far"));
    QVERIFY(!QFileInfo::exists(path));
    // For a folder /dev/shm/tst_trash-Ab12Cd the record must say
    // Path=tst_trash-Ab12Cd/Other%20list.mv3, without the leading /dev/shm.
    const QByteArray relative
        = QFile::encodeName(QFileInfo(otherFs.path()).fileName()) + "/Other%20list.mv3";
    QVERIFY2(record.contains("\nPath=" + relative + "\n"), record.constData());
    // The trash in the data home must not even be created for a list that lies elsewhere.
    QVERIFY(!QFileInfo::exists(trash()));
}

void TestTrash::backupInsideTheListFolderRefused()
{
    // Puts the backup folder below the list folder, where a deleted list would still lie among the
    // lists. With the trash blocked too, refusing is the only outcome left.
    qputenv("XDG_STATE_HOME", (lists() + QStringLiteral("/state")).toUtf8());
    writeAll(m_root + QStringLiteral("/data"), "no data home");
    const QString path = makeList(QStringLiteral("Stay.mv3"), "#  here");

    const TrashResult result = platform::moveListToTrash(path);
    QCOMPARE(result.status, TrashResult::Failed);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(readAll(path), QByteArray("#  here"));
    // The list is the sole entry, so not even the state folder was made before the refusal.
    QCOMPARE(entries(lists()), QStringList{QStringLiteral("Stay.mv3")});
}

void TestTrash::missingFile()
{
    const TrashResult result = platform::moveListToTrash(lists() + QStringLiteral("/None.mv3"));
    QCOMPARE(result.status, TrashResult::Failed);
    QVERIFY(!result.error.isEmpty());
    // A failed call on a missing file must not leave new empty folders behind.
    QVERIFY(!QFileInfo::exists(trash()));
    QVERIFY(!QFileInfo::exists(backup()));
}

void TestTrash::foldersOfOthersRefused_data()
{
    QTest::addColumn<QString>("how");    // link: a link to elsewhere; theirs: made by another user;
                                         // open: others can write it
    QTest::addColumn<QString>("folder"); // relative to the test's root
    QTest::addColumn<int>("status");     // where the list goes

    // The column holds an int, so the enum values are converted once here. Rows that spoil the
    // trash expect the backup; rows that spoil the backup expect failure, as the test blocks the
    // trash for them too.
    const int backup = TrashResult::KeptInBackup;
    const int failed = TrashResult::Failed;
    QTest::newRow("trash is a link") << "link"
                                     << "data/Trash" << backup;
    QTest::newRow("trash's files folder is a link") << "link"
                                                    << "data/Trash/files" << backup;
    QTest::newRow("trash others can write") << "open"
                                            << "data/Trash" << backup;
    QTest::newRow("trash made by another user") << "theirs"
                                                << "data/Trash" << backup;
    QTest::newRow("backup folder is a link") << "link"
                                             << "state/Harvolt/Molvane/deleted" << failed;
    QTest::newRow("state folder made by another user") << "theirs"
                                                       << "state/Harvolt" << failed;
}

// Another user who can write the data or state home (set to a shared folder) plants a folder
// or a link there first: the list never goes where they can take it.
void TestTrash::foldersOfOthersRefused()
{
    QFETCH(QString, how);
    QFETCH(QString, folder);
    QFETCH(int, status);

    const QString planted = m_root + QLatin1Char('/') + folder;
    const QString elsewhere = m_root + QStringLiteral("/elsewhere");
    // The target has the layout of a trash, so a link to it would work if followed.
    QVERIFY(QDir().mkpath(elsewhere + QStringLiteral("/files")));
    QVERIFY(QDir().mkpath(elsewhere + QStringLiteral("/info")));
    QVERIFY(QDir().mkpath(QFileInfo(planted).path()));
    // Blocks the trash with a file, so that the planted backup folder is the only place left to
    // try.
    if (status == TrashResult::Failed)
        writeAll(m_root + QStringLiteral("/data"), "no data home");
    if (how == u"link") {
        QVERIFY(QFile::link(elsewhere, planted));
    } else if (how == u"open") {
        QVERIFY(QDir().mkdir(planted));
        // mkdir() is subject to the umask, so the rights for everyone are set explicitly.
        QCOMPARE(::chmod(QFile::encodeName(planted).constData(), 0777), 0);
    } else {
        if (::geteuid() != 0)
            QSKIP("needs another user: run as root, which drops a child to nobody");
        const QString parent = QFileInfo(planted).path();
        // QTemporaryDir makes its folder for the owner alone; the child, running as nobody, must
        // be able to pass through it.
        QCOMPARE(::chmod(QFile::encodeName(m_root).constData(), 0755), 0);
        // Anyone may create entries here but, by the sticky bit, not remove those of others, as in
        // /tmp. In both "theirs" rows this parent lies directly in the root, so no other folder
        // needs opening.
        QCOMPARE(::chmod(QFile::encodeName(parent).constData(), 01777), 0);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QStringLiteral(KEEPCHILD_BINARY),
                    {QStringLiteral("folder"), planted, QStringLiteral("--as-nobody")});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
    }
    const QString path = makeList(QStringLiteral("Private.mv3"), "#  mine");

    const TrashResult result = platform::moveListToTrash(path);
    QCOMPARE(int(result.status), status);
    // Said with the folder at fault, so the user can see what to mend.
    QVERIFY2(result.error.contains(planted), qPrintable(result.error));
    QCOMPARE(entries(elsewhere + QStringLiteral("/files")), QStringList());
    QCOMPARE(entries(elsewhere + QStringLiteral("/info")), QStringList());
    // Skipped for a link, because listing it would show the files and info folders of its target.
    if (how != u"link")
        QCOMPARE(entries(planted), QStringList());
    if (status == TrashResult::Failed) {
        QCOMPARE(readAll(path), QByteArray("#  mine"));
        return;
    }
    QCOMPARE(result.location, backup() + QStringLiteral("/Private.mv3"));
    QCOMPARE(readAll(result.location), QByteArray("#  mine"));
}

// Needs no display: the tests touch files and processes but no widgets.
QTEST_GUILESS_MAIN(TestTrash)
#include "tst_trash.moc"
