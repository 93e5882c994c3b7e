// Renaming a list's file: New List's rules, never over another file, with real files.

#include "lists/listname.h"
#include "lists/listrename.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lists;
using namespace Qt::StringLiterals;

// The test columns carry these enums as metatypes. The macro specialises a template of Qt's, so it
// must stand outside any namespace.
Q_DECLARE_METATYPE(lists::RenameWay)
Q_DECLARE_METATYPE(lists::RenameResult::Status)

namespace {

// Paths go to the system calls as raw bytes. The row with a name that is not UTF-8 depends on
// nativeName() giving back the bytes that nameFromNative() was given.
QByteArray pathOf(const QTemporaryDir &dir, const QString &name)
{
    return nativeName(dir.path() + u'/' + name);
}

// A list whose bytes are its own name, or a folder where the name ends in '/'.
bool make(const QTemporaryDir &dir, const QString &name)
{
    if (name.endsWith(u'/'))
        return ::mkdir(pathOf(dir, name.chopped(1)).constData(), 0755) == 0;
    // O_EXCL makes a second entry of the same name fail, so two names in a row cannot quietly
    // become one file.
    const int fd = ::open(pathOf(dir, name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    // With its own name as content, a file can still be told apart after it has been renamed.
    const QByteArray bytes = "#  " + nativeName(name) + "\r\n";
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // close() stands first so that the descriptor is released even when the write fell short.
    return ::close(fd) == 0 && written;
}

QByteArray bytesOf(const QTemporaryDir &dir, const QString &name)
{
    QByteArray bytes;
    const int fd = ::open(pathOf(dir, name).constData(), O_RDONLY);
    // The row whose list is gone meanwhile comes through here, so a missing file has to give a
    // value and not stop the test.
    if (fd < 0)
        return "<missing>";
    char buffer[512];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, got);
    ::close(fd);
    return bytes;
}

QStringList entriesOf(const QTemporaryDir &dir)
{
    QStringList names;
    DIR *folder = ::opendir(nativeName(dir.path()).constData());
    // A folder that cannot be opened gives an empty list. readdir() promises no order, hence the
    // sort below, which lets two listings be compared directly.
    while (const dirent *entry = folder ? ::readdir(folder) : nullptr) {
        const QString name = nameFromNative(QByteArray(entry->d_name));
        if (name != u"."_s && name != u".."_s)
            names.append(name);
    }
    if (folder)
        ::closedir(folder);
    std::sort(names.begin(), names.end());
    return names;
}

const char *wayName(RenameWay way)
{
    return way == RenameWay::Automatic ? "renameat2" : "link and unlink";
}

} // namespace

// The data functions pair their cases with both values of RenameWay, so the direct rename and the
// link-and-unlink fallback must give the same results. Each test fills a temporary folder with
// make(), lists it with entriesOf(), calls the rename and lists it again, so a stray or lost entry
// shows. rename() and readOnlyFolder() go through renameList(), while neverOverAnotherFile() calls
// renameWithoutReplacing() directly.
class TestListRename : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rename_data();
    void rename();
    void neverOverAnotherFile_data();
    void neverOverAnotherFile();
    void readOnlyFolder_data();
    void readOnlyFolder();
};

void TestListRename::rename_data()
{
    QTest::addColumn<RenameWay>("way");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<RenameResult::Status>("status");
    QTest::addColumn<QString>("renamedTo");

    using R = RenameResult;
    const QString shop = u"shop.mv3"_s;
    // A name as the folder's file system holds it, not UTF-8: "caf" and the byte E9.
    const QString latin1 = nameFromNative(QByteArray("caf\xE9.mv3"));
    struct Case
    {
        const char *name;
        QStringList existing;
        QString fileName;
        QString newName;
        R::Status status;
        QString renamedTo;
    };
    // newName comes without an extension, and the old file's is kept as spelt: "milk" for shop.MV3
    // gives milk.MV3. Clashes ignore letter case and count folders too, but a list does not clash
    // with itself, so shop may become Shop. The length limit is tested from both sides: 244
    // letters and ".mv3" make 248 bytes and pass, while 245 letters are refused. renamedTo is
    // filled in only where the status is Renamed.
    const Case cases[] = {
        {"renamed",
         {shop, u"other.mv3"_s},
         shop,
         u"Milk and bread"_s,
         R::Renamed,
         u"Milk and bread.mv3"_s},
        {"extension kept as spelt",
         {u"shop.MV3"_s},
         u"shop.MV3"_s,
         u"milk"_s,
         R::Renamed,
         u"milk.MV3"_s},
        {"only its letter case changes", {shop}, shop, u"Shop"_s, R::Renamed, u"Shop.mv3"_s},
        {"its own name again", {shop}, shop, u"shop"_s, R::Unchanged, {}},
        {"a name that is not UTF-8", {latin1}, latin1, u"café"_s, R::Renamed, u"café.mv3"_s},
        {"clash in another letter case", {shop, u"Milk.MV3"_s}, shop, u"milk"_s, R::SameName, {}},
        {"clash with a folder", {shop, u"BREAD.mv3/"_s}, shop, u"bread"_s, R::SameName, {}},
        {"the default list's name", {shop}, shop, u"MOLVANE3"_s, R::SameName, {}},
        {"the default list",
         {u"Molvane3.mv3"_s},
         u"Molvane3.mv3"_s,
         u"groceries"_s,
         R::DefaultList,
         {}},
        {"the default list in another case",
         {u"molvane3.MV3"_s},
         u"molvane3.MV3"_s,
         u"groceries"_s,
         R::DefaultList,
         {}},
        {"a sync tool's temporary name", {shop}, shop, u"~syncthing~shop"_s, R::InvalidName, {}},
        {"an office lock's name", {shop}, shop, u"~$shop"_s, R::InvalidName, {}},
        {"a character a name may not hold", {shop}, shop, u"milk/bread"_s, R::InvalidName, {}},
        {"a blank answer", {shop}, shop, u"   "_s, R::InvalidName, {}},
        {"the longest name the folder can write",
         {shop},
         shop,
         QString(244, u'a'),
         R::Renamed,
         QString(244, u'a') + u".mv3"_s},
        {"a name too long", {shop}, shop, QString(245, u'a'), R::InvalidName, {}},
        {"a list gone meanwhile", {u"other.mv3"_s}, shop, u"milk"_s, R::Failed, {}},
    };
    for (RenameWay way : {RenameWay::Automatic, RenameWay::LinkAndUnlink}) {
        for (const Case &c : cases) {
            // The way is part of the row's name, so a failure tells which of the two went wrong.
            QTest::addRow("%s, %s", c.name, wayName(way))
                << way << c.existing << c.fileName << c.newName << c.status << c.renamedTo;
        }
    }
}

void TestListRename::rename()
{
    QFETCH(RenameWay, way);
    QFETCH(QStringList, existing);
    QFETCH(QString, fileName);
    QFETCH(QString, newName);
    QFETCH(RenameResult::Status, status);
    QFETCH(QString, renamedTo);

    QTemporaryDir dir;
    for (const QString &name : existing)
        QVERIFY2(make(dir, name), qPrintable(name));
    // The listing and the bytes are taken before the rename, as afterwards the old name may be
    // gone.
    const QStringList before = entriesOf(dir);
    const QByteArray bytes = bytesOf(dir, fileName);

    const RenameResult result = renameList(dir.path(), fileName, newName, way);
    QCOMPARE(result.status, status);
    // Only Failed carries an error text; the other statuses explain themselves and must leave it
    // empty.
    QCOMPARE(result.error.isEmpty(), status != RenameResult::Failed);
    if (status != RenameResult::Renamed) {
        // Without a rename the caller still gets the name the list has, and the folder must be
        // just as it was.
        QCOMPARE(result.fileName, fileName);
        QCOMPARE(entriesOf(dir), before);
        return;
    }
    QCOMPARE(result.fileName, renamedTo);
    // The expected listing is the old one with a single name exchanged. It is sorted again because
    // the new name may belong elsewhere: other.mv3 and shop.mv3 become "Milk and bread.mv3" and
    // other.mv3. An old name left behind after link and unlink would fail here.
    QStringList after = before;
    after.removeOne(fileName);
    after.append(renamedTo);
    std::sort(after.begin(), after.end());
    QCOMPARE(entriesOf(dir), after);
    // The content must have moved along with the name.
    QCOMPARE(bytesOf(dir, renamedTo), bytes);
}

void TestListRename::initTestCase()
{
    // Run a second time with support/noreplaceunknown preloaded, as on a file system without
    // RENAME_NOREPLACE: the fallback is what every case then goes through.
    if (qEnvironmentVariableIsSet("MOLVANE_NOREPLACE_UNKNOWN")) {
        QTemporaryDir dir;
        QVERIFY(make(dir, u"shop.mv3"_s));
        // Qt Test runs this function before the others. The direct call proves that the preloaded
        // library is at work; without it the rename would succeed, and the run would test the
        // usual path again while seeming to test the fallback.
        QCOMPARE(::renameat2(AT_FDCWD, pathOf(dir, u"shop.mv3"_s).constData(), AT_FDCWD,
                             pathOf(dir, u"milk.mv3"_s).constData(), RENAME_NOREPLACE),
                 -1);
        // EINVAL is what the kernel answers when a file system does not support the flag.
        QCOMPARE(errno, EINVAL);
    }
}

void TestListRename::neverOverAnotherFile_data()
{
    QTest::addColumn<RenameWay>("way");
    QTest::addColumn<QString>("existing");
    for (RenameWay way : {RenameWay::Automatic, RenameWay::LinkAndUnlink}) {
        QTest::addRow("a list, %s", wayName(way)) << way << u"milk.mv3"_s;
        // The slash at the end makes make() create a folder, so the refusal is tested against both
        // kinds of entry.
        QTest::addRow("a folder, %s", wayName(way)) << way << u"milk.mv3/"_s;
    }
}

void TestListRename::neverOverAnotherFile()
{
    // What another program makes after the folder was read: the system call itself refuses.
    QFETCH(RenameWay, way);
    QFETCH(QString, existing);
    QTemporaryDir dir;
    QVERIFY(make(dir, u"shop.mv3"_s));
    QVERIFY(make(dir, existing));
    const QStringList before = entriesOf(dir);

    // renameList() would find the clash in its own look at the folder and give SameName, so it is
    // passed by here to reach the system call's EEXIST.
    QCOMPARE(renameWithoutReplacing(dir.path(), u"shop.mv3"_s, u"milk.mv3"_s, way), EEXIST);
    QCOMPARE(entriesOf(dir), before);
    QCOMPARE(bytesOf(dir, u"shop.mv3"_s), QByteArray("#  shop.mv3\r\n"));
    // A folder has no bytes to compare; the listing above already shows that it is still there.
    if (!existing.endsWith(u'/'))
        QCOMPARE(bytesOf(dir, existing), QByteArray("#  milk.mv3\r\n"));
}

void TestListRename::readOnlyFolder_data()
{
    QTest::addColumn<RenameWay>("way");
    for (RenameWay way : {RenameWay::Automatic, RenameWay::LinkAndUnlink})
        QTest::newRow(wayName(way)) << way;
}

void TestListRename::readOnlyFolder()
{
    QFETCH(RenameWay, way);
    QTemporaryDir dir;
    QVERIFY(make(dir, u"shop.mv3"_s));
    // Others may look into the folder, and none may write there.
    QVERIFY(::chmod(nativeName(dir.path()).constData(), 0555) == 0);
    // Mode 0555 still allows reading, so the folder can be listed after its write permission is
    // gone.
    const QStringList before = entriesOf(dir);

    // Root writes anywhere: the rename is tried by nobody, in a child.
    RenameResult::Status status = RenameResult::Renamed;
    bool reasonGiven = false;
    if (::geteuid() == 0) {
        // The child's memory is its own, so its answer comes through a pipe as two bytes: the
        // status, and whether an error text was given.
        int pipeEnds[2];
        QVERIFY(::pipe(pipeEnds) == 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            // -1 is no status: it stays in place when the child could not give up root or cannot
            // see the folder, and the parent then reports that instead of a wrong result.
            char answer[2] = {char(-1), 0};
            // The groups go first and the user last, because a process that is no longer root may
            // not change its groups. access() asks with the real user id, which setresuid() has
            // changed as well, so it shows that the folder is readable to nobody and that only
            // writing is barred.
            if (::setgroups(0, nullptr) == 0 && ::setresgid(65534, 65534, 65534) == 0
                && ::setresuid(65534, 65534, 65534) == 0
                && ::access(nativeName(dir.path()).constData(), R_OK | X_OK) == 0) {
                const RenameResult result = renameList(dir.path(), u"shop.mv3"_s, u"milk"_s, way);
                answer[0] = char(result.status);
                answer[1] = char(!result.error.isEmpty());
            }
            const bool sent = ::write(pipeEnds[1], answer, 2) == 2;
            ::_exit(sent ? 0 : 1);
        }
        ::close(pipeEnds[1]);
        char answer[2] = {};
        // The parent has closed its own writing end by now, so if the child dies without an answer
        // read() returns 0 and does not wait for ever.
        const bool read = ::read(pipeEnds[0], answer, 2) == 2;
        ::close(pipeEnds[0]);
        int exit = 0;
        ::waitpid(child, &exit, 0);
        QVERIFY(read && WIFEXITED(exit) && WEXITSTATUS(exit) == 0);
        QVERIFY2(answer[0] != char(-1), "the child could not become nobody or see the folder");
        status = RenameResult::Status(answer[0]);
        reasonGiven = answer[1] != 0;
    } else {
        // An ordinary user is already stopped by the folder's mode, so no child is needed.
        const RenameResult result = renameList(dir.path(), u"shop.mv3"_s, u"milk"_s, way);
        status = result.status;
        reasonGiven = !result.error.isEmpty();
    }
    ::chmod(nativeName(dir.path()).constData(), 0700);
    // The folder's mode has been put back by now: a failed check returns at once, and
    // QTemporaryDir could not remove the file from a folder without write permission.
    QCOMPARE(status, RenameResult::Failed);
    QVERIFY(reasonGiven);
    QCOMPARE(entriesOf(dir), before);
}

QTEST_GUILESS_MAIN(TestListRename)
#include "tst_listrename.moc"
