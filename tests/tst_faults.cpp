// Nothing the user typed is lost: writes that fail, a writer killed half-way, files another
// program put in the list directory, the signals that end a session, and a second copy.

#include "app/statedirectory.h"
#include "lists/listfile.h"
#include "lists/versionhistory.h"
#include "main_window/picturebutton.h"
#include "platform/sessionend.h"
#include "support/files.h"
#include "support/harness.h"
#include "support/installation.h"
#include "support/named.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Name of the list file that the window shows at start, under the entry "<-- Default -->". It is
// relative: the tests join it to the directory of their Harness or Installation.
const QString defaultList = QStringLiteral("Molvane3.mv3");

/**
 * A character device to link to: one of the test's own where it may make one (as root), so
 * that a fault never reaches a real device; else /dev/zero, which such a user cannot harm.
 */
QString deviceIn(const QTemporaryDir &dir)
{
    const QString node = QDir(dir.path()).filePath(QStringLiteral("zero"));
    // Making a device node needs privileges, so failure here is expected for an ordinary user and
    // simply selects the fallback. A node that was made lies in the temporary directory and goes
    // away with it.
    if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 5)) == 0)
        return node;
    return QStringLiteral("/dev/zero");
}

/**
 * A full disk under a folder: a small tmpfs mounted over it, filled to the last page once
 * the test has put its files there. Where mounting is refused (not root), a file size
 * limit on this process stands in for it, which the program sees as EFBIG.
 */
class FullDisk
{
public:
    // The mount hides whatever the folder held before, so the object must be built before the test
    // puts its files there. A refused mount is not an error: the object stays usable, and tests
    // that cannot do with the size limit ask mounted() and skip.
    FullDisk(const QString &folder, qint64 room)
        : m_folder(QFile::encodeName(folder))
    {
        const QByteArray options = "size=" + QByteArray::number(room);
        // The room is given in bytes. Execution is not forbidden on the mount, because one test
        // copies the program into it and starts it from there.
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            options.constData())
                    == 0;
        if (!m_mounted)
            qInfo("no tmpfs (%s): a file size limit stands in for the full disk",
                  qPrintable(qt_error_string(errno)));
    }
    // Runs on early returns from a failed check too, so neither the limit nor the mount outlives
    // its test. Declare the object after the directory it covers: it is then destroyed first, and
    // the folder is unmounted before the directory is removed.
    ~FullDisk()
    {
        // The detaching unmount below succeeds even if a file on the mount is still open.
        release();
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    // A copy would undo the same mount and the same limit a second time.
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool mounted() const { return m_mounted; }
    /** What a write that does not fit is told. */
    QString reason() const { return qt_error_string(m_mounted ? ENOSPC : EFBIG); }

    /** Takes the room left; with no tmpfs, no file may grow beyond one byte. */
    bool fill()
    {
        if (!m_mounted) {
            // Exceeding the limit raises SIGXFSZ, which by default kills the process. With the
            // signal ignored, the write fails with EFBIG instead. Both the limit and the ignored
            // signal pass on to child processes, so a writer started after fill() meets the same
            // fault.
            std::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &m_limit);
            m_limited = true;
            // Only the soft limit is lowered. The hard limit stays as it was, which is what lets
            // release() raise the soft one again without special rights.
            const rlimit lowered{1, m_limit.rlim_max};
            return ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
        }
        // The file stays on the mount under this name, so a test that lists the folder afterwards
        // has to discount it.
        const int fd = ::open((m_folder + "/filler").constData(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        // Near the end a write may be cut short and still return a positive count, so the loop
        // goes on until a write fails outright.
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        // Taken at once, because the byte-wise loop and close() below may change errno. Any other
        // error than a full disk makes fill() report failure.
        const bool full = errno == ENOSPC;
        // Pages the block did not fill still take a byte or two.
        while (::write(fd, "f", 1) > 0) {
        }
        ::close(fd);
        return full;
    }

    /** Makes the file system read-only, as a mount of a write-protected medium is. */
    bool makeReadOnly()
    {
        // Call this after the files are in place. It returns false under the size limit, which has
        // no read-only counterpart.
        return m_mounted
               && ::mount(nullptr, m_folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr)
                      == 0;
    }

    // Lifts the size limit, which holds for the whole test process and not just for the folder. A
    // tmpfs stays mounted and full, so its files can still be compared. Calling it twice, or
    // without fill(), does nothing.
    void release()
    {
        if (m_limited)
            ::setrlimit(RLIMIT_FSIZE, &m_limit);
        m_limited = false;
    }

private:
    // Kept in the file system's encoding, as the system calls need it.
    QByteArray m_folder;
    bool m_mounted = false;
    bool m_limited = false;
    // The limits as they were before fill(); meaningful only while m_limited is set.
    rlimit m_limit{};
};

/** A list file of items of 40 bytes each, as many as the size holds. */
QByteArray listOfSize(qsizetype size)
{
    // 3 + 35 + 2 = 40 bytes. The division drops the remainder: 1048576 / 40 gives 26214 items, a
    // file of 1048560 bytes, and size 0 gives an empty file.
    const QByteArray item = "#  " + QByteArray(35, 'o') + "\r\n";
    return item.repeated(size / item.size());
}

// The ways in which the window is made to write the list it shows. The data tables carry these
// enums as int, and the tests cast them back.
enum WindowPath { Switch, ExitButton, Close, Term };

// What is made to go wrong for the helper writer in writeFails().
enum WriteFault {
    ReadOnlyDirectory,
    ReplacedByDirectory,
    NameTooLong,
    FileSizeLimit,
    ReadOnlyFileSystem
};

// What stands at the list's path before the window opens it.
enum BadFile {
    Bytes,
    Unreadable,
    WriteOnly,
    ReadOnly,
    Directory,
    DanglingLink,
    Fifo,
    DeviceLink,
    FifoLink
};
// What happens to the file between showing the list and closing the window.
enum WhileShown { Nothing, Deleted, ReplacedByFile };

} // namespace

// The tests work at three levels. Some run the helper FAULTWRITER_BINARY, which writes a list in
// its own process and can therefore be limited or killed. Others drive a Form1 in this process
// through a Harness with scripted dialog answers. The rest start the real program in an
// Installation and send it signals. Whatever the level, the check is on the bytes left on disk,
// not just on what was reported.
class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void writeFails_data();
    void writeFails();
    void fullDiskKeepsList_data();
    void fullDiskKeepsList();
    void fullDiskThroughWindow_data();
    void fullDiskThroughWindow();
    void fullDiskDeleteKeepsWhatWasShown();
    void killedWhileWriting();
    void signalWritesShownList_data();
    void signalWritesShownList();
    void staleLockDoesNotBlock();
    void endingAsksNobody_data();
    void endingAsksNobody();
    void badFiles_data();
    void badFiles();
    void keptAsTheyWere_data();
    void keptAsTheyWere();
    void shownOnly_data();
    void shownOnly();
};

void TestFaults::writeFails_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reason"); // what the user is told
    QTest::newRow("read-only directory") << int(ReadOnlyDirectory) << qt_error_string(EACCES);
    // This reason is a fixed text, while the other rows expect the system's message for an errno
    // value.
    QTest::newRow("file replaced by a directory")
        << int(ReplacedByDirectory) << QStringLiteral("Not a regular file");
    QTest::newRow("name too long for the file system")
        << int(NameTooLong) << qt_error_string(ENAMETOOLONG);
    QTest::newRow("file size limit") << int(FileSizeLimit) << qt_error_string(EFBIG);
    QTest::newRow("read-only file system") << int(ReadOnlyFileSystem) << qt_error_string(EROFS);
}

// Sets up one fault, lets the helper write about 1 MB over an 8-byte list, and expects three
// things: exit code 1 with the reason on standard output, the old bytes untouched, and a directory
// listing equal to the one taken before.
void TestFaults::writeFails()
{
    QFETCH(int, fault);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // Optional, so that just the one row mounts anything. It is declared after the directory and
    // so unmounted before that is removed.
    std::optional<FullDisk> disk;
    if (fault == ReadOnlyFileSystem) {
        disk.emplace(dir.path(), 64 * 1024);
        if (!disk->mounted())
            QSKIP("a read-only file system needs a tmpfs mount, which is refused here");
    }
    QString path = dir.filePath(QStringLiteral("a.mv3"));
    const QByteArray old = "#  old\r\n";
    writeBytes(path, old);
    QStringList args;
    switch (WriteFault(fault)) {
    case ReadOnlyFileSystem:
        // The old list had to be written first; from here on the folder takes no more files.
        QVERIFY(disk->makeReadOnly());
        break;
    case ReadOnlyDirectory:
        // Root writes anywhere, so the writer gives its rights up first.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner
                                                      | QFile::ReadOther | QFile::ExeOther));
        args << QStringLiteral("--as-nobody");
        break;
    case ReplacedByDirectory:
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a.mv3")));
        break;
    case NameTooLong:
        // 300 + 4 = 304 characters, more than the 255 bytes that common file systems allow in a
        // name. No file exists under this path, so the comparison with the old bytes is left out
        // for this row further down.
        path = dir.filePath(QString(300, u'x') + QStringLiteral(".mv3"));
        break;
    case FileSizeLimit:
        // 65536 is well below the 1000000 bytes asked for, so this fault strikes after part of the
        // text has been written, not at the start.
        args << QStringLiteral("--fsize") << QStringLiteral("65536");
        break;
    }
    // Taken after the fault is set up, since that may itself change the folder. Hidden and system
    // entries are included so that a leftover temporary file cannot go unnoticed.
    const QStringList before
        = QDir(dir.path())
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    QProcess writer;
    writer.start(QStringLiteral(FAULTWRITER_BINARY),
                 QStringList{path, QStringLiteral("1000000")} + args);
    QVERIFY(writer.waitForFinished(60000));
    // Gives the owner its rights back before the checks, any of which may return early: without
    // them the temporary directory could not be emptied. On the read-only file system this fails,
    // which does not matter.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray said = writer.readAllStandardOutput().trimmed();

    QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
    // Exit code 2 means that the helper never got as far as writing, so the run says nothing about
    // the fault.
    if (writer.exitCode() == 2)
        QSKIP("the writer could not set the fault up here (rights or limits)");
    QVERIFY2(writer.exitCode() == 1, said.constData());
    QCOMPARE(QString::fromUtf8(said), reason);
    if (fault == ReplacedByDirectory)
        QVERIFY(QFileInfo(path).isDir());
    else if (fault != NameTooLong)
        QCOMPARE(bytesOf(path), old);
    // Nothing half-written is left beside it.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             before);
}

void TestFaults::fullDiskKeepsList_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("0-byte list, empty text (CR LF alone)") << 0;
    QTest::newRow("40-byte list") << 40;
    QTest::newRow("1 MB list") << 1024 * 1024;
}

// The helper writes over a list on a disk with no room left. The old list must survive whole, with
// no partial copy beside it.
void TestFaults::fullDiskKeepsList()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    // Room for the largest list, about 1 MB, to be stored once; fill() then takes what is left.
    FullDisk disk(dir.path(), 2 * 1024 * 1024);
    const QString path = dir.filePath(QStringLiteral("a.mv3"));
    const QByteArray old = listOfSize(size);
    writeBytes(path, old);
    QVERIFY(disk.fill());

    QProcess writer;
    writer.start(QStringLiteral(FAULTWRITER_BINARY), {path, QString::number(size)});
    // The result is kept and checked later, so that the size limit is lifted before any check can
    // leave the function.
    const bool finished = writer.waitForFinished(60000);
    disk.release();
    QVERIFY(finished);
    const QByteArray said = writer.readAllStandardOutput().trimmed();
    QVERIFY2(writer.exitCode() == 1, said.constData());
    QCOMPARE(QString::fromUtf8(said), disk.reason());
    QCOMPARE(bytesOf(path), old);
    QStringList left
        = QDir(dir.path())
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The filler exists only where the tmpfs was mounted; otherwise this removes nothing.
    left.removeOne(QStringLiteral("filler"));
    QCOMPARE(left, QStringList{QStringLiteral("a.mv3")});
}

void TestFaults::fullDiskThroughWindow_data()
{
    QTest::addColumn<int>("path");
    QTest::addColumn<int>("size");
    const struct
    {
        const char *name;
        WindowPath path;
    } paths[]
        = {{"switch", Switch}, {"exit button", ExitButton}, {"close", Close}, {"SIGTERM", Term}};
    for (const auto &way : paths) {
        // Four ways and three sizes make twelve rows.
        for (const int size : {0, 40, 1024 * 1024}) {
            QTest::newRow(qPrintable(
                QStringLiteral("%1, %2-byte list").arg(QLatin1String(way.name)).arg(size)))
                << int(way.path) << size;
        }
    }
}

// The same fault, met through the window. A list that cannot be written must be reported once with
// the system's reason, the typed text must stay in the window, and the old file must stay on disk.
// SIGTERM goes to the real program, the other ways to a form in this process.
void TestFaults::fullDiskThroughWindow()
{
    QFETCH(int, path);
    QFETCH(int, size);
    const QByteArray old = listOfSize(size);

    if (path == Term) {
        Installation app;
        // The program's size is read before the mount takes effect. The folder is empty
        // afterwards, so the program is copied in again, with 4 MB to spare for its list and its
        // lock.
        FullDisk disk(app.dir.path(), QFileInfo(app.program).size() + 4 * 1024 * 1024);
        if (!disk.mounted())
            QSKIP("the real program needs room for its lock, so only a tmpfs makes its disk full");
        app.program = app.path(QStringLiteral("molvane"));
        QVERIFY(QFile::copy(QStringLiteral(MOLVANE_BINARY), app.program));
        writeBytes(app.path(defaultList), old);
        QProcess molvane;
        molvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The lock must exist before the disk is filled, or the program would fail at its start
        // instead of at its end.
        START_AND_WAIT_FOR_LOCK(app, molvane);
        QVERIFY(disk.fill());
        ::kill(pid_t(molvane.processId()), SIGTERM);
        // Ending within the time limit also shows that no dialog was left waiting for an answer.
        QVERIFY(molvane.waitForFinished(30000));
        QCOMPARE(bytesOf(app.path(defaultList)), old);
        return;
    }

    Harness h;
    FullDisk disk(h.dir.path(), 2 * 1024 * 1024);
    h.writeFile(defaultList, old);
    h.writeFile(QStringLiteral("work.mv3"), "#  w\r\n");
    Form1 &form = h.show();
    // Makes the shown list differ from its file, so that leaving it calls for a write.
    form.setListText(QStringLiteral("#  typed"));
    QVERIFY(disk.fill());

    using Answer = platform::Dialogs::Answer;
    switch (WindowPath(path)) {
    case Switch:
        // Answers are queued before the action, because the question comes up while the click is
        // still being handled.
        h.dialogs.answerMessage(Answer::Ok);
        h.clickEntry(QStringLiteral("work"));
        // The failed write stops the switch: the window stays on the list whose text is not on
        // disk yet.
        QCOMPARE(form.arquivo(), defaultList);
        break;
    case ExitButton:
        // No declines to quit without the list, so the window must stay open.
        h.dialogs.answerMessage(Answer::No);
        QTest::mouseClick(named<PictureButton>(form, "Command4"), Qt::LeftButton);
        QVERIFY(form.isVisible());
        break;
    case Close:
        h.dialogs.answerMessage(Answer::No);
        QVERIFY(!form.close());
        break;
    // Handled and returned from above; present here so that the switch names each value.
    case Term:
        break;
    }
    disk.release();
    QCOMPARE(h.dialogs.asked.size(), 1);
    QVERIFY2(h.dialogs.asked.first().text.contains(disk.reason()),
             qPrintable(h.dialogs.asked.first().text));
    QCOMPARE(form.listText(), QStringLiteral("#  typed"));
    QCOMPARE(bytesOf(h.path(defaultList)), old);
    h.discard();
}

// Kills the helper at varying moments of an endless series of writes. The list must then hold one
// complete text, never a mixture and never a cut-off one.
void TestFaults::killedWhileWriting()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mv3"));
    const QByteArray old = "#  old\r\n";
    writeBytes(path, old);
    constexpr int size = 8 * 1024 * 1024;
    // The two texts differ in each letter of the item, so a mixed or shortened file equals
    // neither. Each is 8388608 + 2 bytes long: the size counts the text without its CR LF.
    const QByteArray texts[2]
        = {"#  " + QByteArray(size - 3, 'a') + "\r\n", "#  " + QByteArray(size - 3, 'b') + "\r\n"};

    for (int round = 0; round < 6; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(FAULTWRITER_BINARY),
                     {path, QString::number(size), QStringLiteral("--forever")});
        // The helper's first output shows that it is running; killing it earlier could test
        // nothing but its start.
        QVERIFY(writer.waitForReadyRead(30000));
        // The delays are 20, 57, 94, 131, 168 and 205 ms, which spreads the kills over different
        // stages of a write.
        QTest::qSleep(20 + 37 * round);
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished(30000));

        // The file carries over from round to round, so the old bytes can be seen only until a
        // first replacement has succeeded.
        const QByteArray now = bytesOf(path);
        QVERIFY2(now == old || now == texts[0] || now == texts[1],
                 qPrintable(QStringLiteral("round %1: %2 bytes starting %3")
                                .arg(round)
                                .arg(now.size())
                                .arg(QString::fromLatin1(now.left(8)))));
        // A kill in the instant between naming the finished copy and renaming it over the
        // list leaves that copy beside it, whole: never shown, never a part of a list.
        QStringList entries
            = QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // Fails if the list itself is missing: there must be no moment at which the path has no
        // file.
        QVERIFY(entries.removeOne(QStringLiteral("a.mv3")));
        if (!entries.isEmpty()) {
            QCOMPARE(entries.size(), 1);
            // The full name followed by a dot and six letters or digits, such as a.mv3.Ab12Cd.
            // Such a name does not end in .mv3.
            QVERIFY2(QRegularExpression(QStringLiteral("^a\\.mv3\\.[A-Za-z0-9]{6}$"))
                         .match(entries.first())
                         .hasMatch(),
                     qPrintable(entries.first()));
            const QByteArray left = bytesOf(dir.filePath(entries.first()));
            QVERIFY(left == texts[0] || left == texts[1]);
            // Clears the copy away so that the next round starts with the list alone, which the
            // count of one above relies on.
            QVERIFY(QFile::remove(dir.filePath(entries.first())));
        }
    }
}

void TestFaults::badFiles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("whileShown");
    // The text as the window returns it, without the file's last line end.
    QTest::addColumn<QString>("shown");
    // The number shown in Label4. An empty text still counts as 1, and an item without words
    // counts although the text leaves it out: the "deleted" row shows two lines but expects 3.
    QTest::addColumn<int>("counter");
    // Closing asks whether to quit without the list; only a list changed in the window is
    // written, so these rows add an item first.
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QByteArray>("onDisk"); // after closing; empty: as it was

    const char binaryBytes[] = "#  a\0b\x01\r\n#  \x7f\xff\0\r\n";
    // The length is given because the data holds NUL bytes, at which a plain conversion would
    // stop. The subtraction drops the NUL that ends the literal.
    const QByteArray binary(binaryBytes, sizeof binaryBytes - 1);
    // The byte 0xFF cannot occur in UTF-8, and the row expects it to be shown as U+00FF. Both %1
    // stand for a NUL character.
    QTest::newRow("NUL and control bytes load as text and are written back as they were")
        << int(Bytes) << binary << int(Nothing)
        << QStringLiteral("#  a%1b\x01\r\n#  \x7f\u00ff%1").arg(QChar(0)) << 2 << false << binary;
    QByteArray words = "#  ";
    // The loop ends at exactly 3 + 1677721 * 5 = 8388608 bytes. There is no line end at all, and
    // closing must not add one.
    while (words.size() < 8 * 1024 * 1024)
        words += "word ";
    QTest::newRow("one line of 8 MB") << int(Bytes) << words << int(Nothing)
                                      << QString::fromLatin1(words) << 1 << false << QByteArray();

    const bool root = ::geteuid() == 0;
    // Root reads a file of mode 000; anyone else sees it as a file that cannot be read, and
    // closing must not replace it with the empty text that was shown. Having no write bit,
    // it is not written even by root.
    QTest::newRow("unreadable file (mode 000)")
        << int(Unreadable) << QByteArray("#  secret\r\n") << int(Nothing)
        << (root ? QStringLiteral("#  secret") : QString()) << 1 << true << QByteArray();
    QTest::newRow("read-only file (mode 444): kept, even by root")
        << int(ReadOnly) << QByteArray("#  mine\r\n") << int(Nothing) << QStringLiteral("#  mine")
        << 1 << true << QByteArray();
    // Root can read this file, so it is an ordinary list that closes without a question. For
    // others it shows as empty and cannot be replaced, so the question comes.
    QTest::newRow("write-only file (mode 200)")
        << int(WriteOnly) << QByteArray("#  secret\r\n") << int(Nothing)
        << (root ? QStringLiteral("#  secret") : QString()) << 1 << !root
        << (root ? QByteArray("#  secret\r\n") : QByteArray());
    QTest::newRow("directory named like the list")
        << int(Directory) << QByteArray() << int(Nothing) << QString() << 1 << true << QByteArray();
    QTest::newRow("dangling symbolic link: nothing put in, nothing made")
        << int(DanglingLink) << QByteArray() << int(Nothing) << QString() << 1 << false
        << QByteArray();
    // Nothing but a regular file is ever replaced or written into.
    QTest::newRow("FIFO reads as no file, never blocks, stays a FIFO")
        << int(Fifo) << QByteArray() << int(Nothing) << QString() << 1 << true << QByteArray();
    QTest::newRow("link to a device: the device stays")
        << int(DeviceLink) << QByteArray() << int(Nothing) << QString() << 1 << true
        << QByteArray();
    QTest::newRow("link to a FIFO: the FIFO stays")
        << int(FifoLink) << QByteArray() << int(Nothing) << QString() << 1 << true << QByteArray();
    // The file is made again from the text in the window, so the empty middle item is gone: three
    // items before, two after.
    QTest::newRow("deleted while shown: written again")
        << int(Bytes) << QByteArray("#  a\r\n#  \r\n#  b\r\n") << int(Deleted)
        << QStringLiteral("#  a\r\n#  b") << 3 << false << QByteArray("#  a\r\n#  b\r\n");
    QTest::newRow("replaced by another program while shown unchanged: theirs stays")
        << int(Bytes) << QByteArray("#  a\r\n") << int(ReplacedByFile) << QStringLiteral("#  a")
        << 1 << false << QByteArray("#  theirs\r\n");
    // Only CR and LF end a line; the text box must not turn another separator into one.
    const QByteArray separators = "#  a\xE2\x80\xA8"
                                  "b\f"
                                  "c\v"
                                  "d\xC2\x85"
                                  "e";
    // The bytes are U+2028, form feed, vertical tab and U+0085. A counter of 1 shows that none of
    // them split the item.
    QTest::newRow("line separator, form feed and NEL stay inside the line")
        << int(Bytes) << separators + "\r\n"
        << int(Nothing) << QString::fromUtf8(separators) << 1 << false << separators + "\r\n";
    // Minified or binary data: nowhere to break the line but anywhere.
    const QByteArray unbroken = "#  " + QByteArray(4 * 1024 * 1024, 'x');
    QTest::newRow("one line of 4 MB without a blank")
        << int(Bytes) << unbroken << int(Nothing) << QString::fromLatin1(unbroken) << 1 << false
        << QByteArray();
}

// Puts the odd file in place, shows it, optionally changes it behind the window's back, then
// closes. The last part checks that what stood at the path is still of the same kind and holds the
// expected bytes.
void TestFaults::badFiles()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(int, whileShown);
    QFETCH(QString, shown);
    QFETCH(int, counter);
    QFETCH(bool, asks);
    QFETCH(QByteArray, onDisk);

    Harness h;
    const QString path = h.path(defaultList);
    const QByteArray path8 = QFile::encodeName(path);
    switch (BadFile(kind)) {
    case Bytes:
        writeBytes(path, bytes);
        break;
    case Unreadable:
    case WriteOnly:
    case ReadOnly:
        writeBytes(path, bytes);
        // The rights are taken away after writing, since the test itself could not fill the file
        // otherwise.
        QVERIFY(::chmod(path8.constData(), kind == WriteOnly  ? 0200
                                           : kind == ReadOnly ? 0444
                                                              : 0)
                == 0);
        break;
    case Directory:
        QVERIFY(QDir(h.dir.path()).mkdir(defaultList));
        break;
    case DanglingLink:
        // The target is never created, so the link leads nowhere.
        QVERIFY(QFile::link(h.path(QStringLiteral("gone.txt")), path));
        break;
    case Fifo:
        QVERIFY(::mkfifo(path8.constData(), 0644) == 0);
        break;
    case DeviceLink:
        QVERIFY(QFile::link(deviceIn(h.dir), path));
        break;
    case FifoLink:
        QVERIFY(::mkfifo(QFile::encodeName(h.path(QStringLiteral("pipe"))).constData(), 0644) == 0);
        QVERIFY(QFile::link(h.path(QStringLiteral("pipe")), path));
        break;
    }

    // For the FIFO rows, returning from here is a check in itself: opening a FIFO that has no
    // writer for blocking reads would hang.
    Form1 &form = h.show();
    QCOMPARE(form.listText(), shown);
    QCOMPARE(named<QLabel>(form, "Label4")->text(), QString::number(counter));
    QCOMPARE(h.selectedEntry(), QStringLiteral("<-- Default -->"));

    if (whileShown == Deleted)
        QVERIFY(QFile::remove(path));
    else if (whileShown == ReplacedByFile)
        writeBytes(path, "#  theirs\r\n");

    if (asks) {
        // An empty text is replaced by the new item; otherwise the item goes on a line of its own
        // after the shown ones.
        form.setListText(shown.isEmpty() ? QStringLiteral("#  typed")
                                         : shown + QStringLiteral("\r\n#  typed"));
        // Yes agrees to quit without the list, so the close below must succeed although nothing
        // could be written.
        h.dialogs.answerMessage(platform::Dialogs::Answer::Yes);
    }
    QVERIFY(form.close());
    QCOMPARE(h.dialogs.asked.size(), asks ? 1 : 0);
    // No scripted answer may be left over, so the question really came up.
    QCOMPARE(h.dialogs.pending(), 0);

    struct stat info = {};
    if (kind == Directory) {
        QVERIFY(QFileInfo(path).isDir());
    } else if (kind == Fifo || kind == FifoLink || kind == DeviceLink) {
        // stat() follows links and so tells the type of the target, while isSymLink() looks at the
        // path itself. Together they show that neither the link nor what it leads to was replaced.
        QVERIFY(::stat(path8.constData(), &info) == 0);
        QVERIFY(kind == DeviceLink ? S_ISCHR(info.st_mode) : S_ISFIFO(info.st_mode));
        QCOMPARE(QFileInfo(path).isSymLink(), kind != Fifo);
    } else if (kind == DanglingLink && onDisk.isEmpty()) {
        // exists() follows the link, so false means that the target was not created. The link
        // itself is checked at the end.
        QVERIFY(!QFile::exists(path));
    } else if (onDisk.isEmpty()) {
        // Gives the owner access again, without which an ordinary user could not read the bytes to
        // compare them.
        QVERIFY(::chmod(path8.constData(), 0600) == 0);
        QCOMPARE(bytesOf(path), bytes);
    } else {
        QCOMPARE(bytesOf(path), onDisk);
    }
    if (kind == DanglingLink)
        QVERIFY(QFileInfo(path).isSymLink());
}

void TestFaults::keptAsTheyWere_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("written"); // after "tea" is added
    // The added item takes the line end that the file already uses.
    QTest::newRow("LF line ends, as a phone or a Linux editor writes")
        << QByteArray("#  milk\n#  bread\n") << QByteArray("#  milk\n#  bread\n#  tea\n");
    // Here CR LF ends the lines, so the lone LF belongs to the item and the new item ends with CR
    // LF.
    QTest::newRow("an LF inside a line of a CR LF file")
        << QByteArray("#  milk\nfresh\r\n") << QByteArray("#  milk\nfresh\r\n#  tea\r\n");
    // Six characters of two bytes make 12. The added item, "#  tea" with CR LF, brings 8 more
    // characters: 12 + 16 = 28. The lengths are spelled out because of the NUL bytes.
    QTest::newRow("UTF-16 LE without its mark")
        << QByteArray("#\0 \0 \0m\0\r\0\n\0", 12)
        << QByteArray("#\0 \0 \0m\0\r\0\n\0#\0 \0 \0t\0e\0a\0\r\0\n\0", 28);
    QTest::newRow("UTF-16 BE without its mark")
        << QByteArray("\0#\0 \0 \0m\0\r\0\n", 12)
        << QByteArray("\0#\0 \0 \0m\0\r\0\n\0#\0 \0 \0t\0e\0a\0\r\0\n", 28);
}

// Adds one item through the window and closes. The stored bytes must come back unchanged with the
// new item after them, in the same encoding and with the same line ends, and without a question.
void TestFaults::keptAsTheyWere()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, written);
    Harness h;
    writeBytes(h.path(defaultList), stored);
    Form1 &form = h.show();
    named<QPlainTextEdit>(form, "Text1")->setPlainText(QStringLiteral("tea"));
    QTest::mouseClick(named<QPushButton>(form, "Command1"), Qt::LeftButton);
    QVERIFY(form.close());
    QCOMPARE(h.dialogs.asked.size(), 0);
    QCOMPARE(bytesOf(h.path(defaultList)), written);
}

void TestFaults::shownOnly_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("portuguese");
    // The explanation expected as the placeholder of the input box.
    QTest::addColumn<QString>("told");
    const QString nul = QStringLiteral("This file holds NUL bytes, so it is no text list: it is "
                                       "shown, but it cannot be changed.");
    QTest::newRow("NUL bytes") << int(Bytes) << false << nul;
    QTest::newRow("NUL bytes, in Portuguese")
        << int(Bytes) << true
        << QStringLiteral("Este arquivo contém bytes nulos, então não é uma lista de texto: ele é "
                          "mostrado, mas não pode ser alterado.");
    QTest::newRow("a link to a FIFO")
        << int(FifoLink) << false
        << QStringLiteral("This list leads to a device, a FIFO or a folder, not to a file: it is "
                          "not opened, and it cannot be changed.");
}

// A list that can be shown but not changed: the input box is read-only and says why, adding is
// disabled, and removing has no effect. The lock must apply to this list alone and end when
// another one is chosen.
void TestFaults::shownOnly()
{
    QFETCH(int, kind);
    QFETCH(bool, portuguese);
    QFETCH(QString, told);
    Harness h;
    // Stored before the window is made, so that it starts in this language.
    if (portuguese)
        h.storeSetting(QStringLiteral("Idioma"), QStringLiteral("2"));
    const QString path = h.path(QStringLiteral("odd.mv3"));
    const QByteArray binary("#  a\0b\r\n#  c\r\n", 14);
    if (kind == Bytes) {
        writeBytes(path, binary);
    } else {
        QVERIFY(::mkfifo(QFile::encodeName(h.path(QStringLiteral("pipe"))).constData(), 0644) == 0);
        QVERIFY(QFile::link(h.path(QStringLiteral("pipe")), path));
    }
    Form1 &form = h.show();
    h.clickEntry(QStringLiteral("odd"));
    // Remembered before the attempt to delete, as the text to compare with.
    const QString shown = form.listText();
    auto *box = named<QPlainTextEdit>(form, "Text1");
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->placeholderText(), told);
    QVERIFY(!named<QPushButton>(form, "Command1")->isEnabled());
    // The Delete key in the list reaches Remove past its disabled button.
    auto *list = named<QPlainTextEdit>(form, "Text3");
    list->selectAll();
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(form.listText(), shown);

    // Another list may be edited as ever, and the word is gone with the list.
    h.clickEntry(QStringLiteral("<-- Default -->"));
    QVERIFY(!box->isReadOnly());
    QCOMPARE(box->placeholderText(), QString());
    // Returns to the odd list so that closing happens while it is the one shown; it must be
    // neither written nor asked about.
    h.clickEntry(QStringLiteral("odd"));
    QVERIFY(form.close());
    QCOMPARE(h.dialogs.asked.size(), 0);
    if (kind == Bytes)
        QCOMPARE(bytesOf(path), binary);
    else
        QVERIFY(QFileInfo(path).isSymLink());
}

void TestFaults::signalWritesShownList_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

// The real program must treat each of these signals as an orderly end: settings saved, lock
// removed, exit code 0.
void TestFaults::signalWritesShownList()
{
    QFETCH(int, signalNumber);
    Installation app;
    // A first run: the default list has no file, and the signal's ending makes none.
    QProcess molvane;
    molvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    START_AND_WAIT_FOR_LOCK(app, molvane);

    ::kill(pid_t(molvane.processId()), signalNumber);
    QVERIFY(molvane.waitForFinished(30000));
    // A process that a signal kills is reported as crashed, so a normal exit shows that the
    // program handled it.
    QCOMPARE(molvane.exitStatus(), QProcess::NormalExit);
    QCOMPARE(molvane.exitCode(), 0);
    QVERIFY(!QFile::exists(app.path(defaultList)));
    const QString settings = QString::fromUtf8(
        bytesOf(app.home().filePath(QStringLiteral("config/Harvolt/Molvane.conf"))));
    QVERIFY2(settings.contains(QStringLiteral("Top=1755")), qPrintable(settings));
    QVERIFY2(settings.contains(QStringLiteral("Idioma=")), qPrintable(settings));
    QVERIFY(!QFile::exists(app.lockPath()));
}

// SIGKILL cannot be caught, so the first process has no chance to remove its lock. The next start
// must get past what it left behind.
void TestFaults::staleLockDoesNotBlock()
{
    Installation app;
    QProcess killed;
    killed.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    START_AND_WAIT_FOR_LOCK(app, killed);
    ::kill(pid_t(killed.processId()), SIGKILL);
    QVERIFY(killed.waitForFinished(30000));
    // Makes sure that there is a leftover lock; without it the second start would prove nothing.
    QVERIFY(QFile::exists(app.lockPath()));

    QProcess next;
    next.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    START_AND_WAIT_FOR_LOCK(app, next);
    QCOMPARE(next.state(), QProcess::Running);
    ::kill(pid_t(next.processId()), SIGTERM);
    QVERIFY(next.waitForFinished(30000));
    QCOMPARE(next.exitCode(), 0);
    // The default list that was missing is not made while nothing is put in it.
    QVERIFY(!QFile::exists(app.path(defaultList)));
}

// Delete on a full disk: the trash takes the file as it stood, the history what was shown.
void TestFaults::fullDiskDeleteKeepsWhatWasShown()
{
    Harness h;
    FullDisk disk(h.dir.path(), 2 * 1024 * 1024);
    if (!disk.mounted())
        QSKIP("the history must stay writable while the list's disk is full: only a tmpfs does");
    h.writeFile(QStringLiteral("work.mv3"), "#  w\r\n");
    Form1 &form = h.show();
    QVERIFY(form.showListFile(QStringLiteral("work.mv3")));
    // This item is in the window but not in the file, which is what tells the two rescued copies
    // apart below.
    typeItem(form, QStringLiteral("alpha"));
    QVERIFY(disk.fill());

    // The answers are used in this order: Yes to the deletion, then Ok to the message about where
    // the file went.
    h.dialogs.answerMessage(platform::Dialogs::Answer::Yes);
    // The full disk's own trash cannot take it either: the program's backup folder does.
    h.dialogs.answerMessage(platform::Dialogs::Answer::Ok);
    QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_Delete);
    disk.release();
    // No list is shown after the deletion; the default list would give its file name here.
    QVERIFY(form.arquivo().isEmpty());
    QVERIFY(!h.exists(QStringLiteral("work.mv3")));
    QCOMPARE(bytesOf(QDir(platform::deletedListsDirectory()).filePath(QStringLiteral("work.mv3"))),
             QByteArray("#  w\r\n"));
    // A second history object over the same directory, so the versions are read back from storage
    // and not from the window's memory.
    const lists::VersionHistory history(platform::historyDirectory(),
                                        [&] { return h.clock.now(); });
    QStringList texts;
    // The order of the versions is not relied on. One that cannot be read counts as an empty text
    // and so cannot match.
    for (const lists::ListVersion &version : history.versions(h.path(QStringLiteral("work.mv3"))))
        texts.append(
            history.read(h.path(QStringLiteral("work.mv3")), version.id).value_or(QString()));
    QVERIFY2(texts.contains(QStringLiteral("#  w\r\n#  alpha")), qPrintable(texts.join(u'|')));
    const auto *notice = named<QLabel>(form, "Notice");
    QVERIFY(notice->isVisible());
    QVERIFY2(notice->text().contains(disk.reason()), qPrintable(notice->text()));
}

void TestFaults::endingAsksNobody_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("list written") << true;
    QTest::newRow("list cannot be written: kept as it was, nothing asked") << false;
}

// A session that ends with nobody at the screen must close the window without a question, whether
// or not the list can be written.
void TestFaults::endingAsksNobody()
{
    QFETCH(bool, writable);
    Harness h;
    // A directory at the list's path makes the write fail for root too, which missing rights would
    // not.
    if (!writable)
        QVERIFY(QDir(h.dir.path()).mkdir(defaultList));
    platform::Settings settings(h.settingsFile);
    // Nothing is scripted: a question that reached the scripted dialogs would fail the test.
    platform::UnattendedDialogs dialogs(h.dialogs);
    // Built by hand instead of through h.show(), because the form and the SessionEnd below must
    // share the same unattended dialogs.
    Form1 form({dialogs, settings, h.clock, h.printer, h.shell, h.dir.path()});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.setListText(QStringLiteral("#  typed"));

    platform::SessionEnd ending(form, dialogs);
    ending.endUnattended();
    QVERIFY(!form.isVisible());
    QCOMPARE(h.dialogs.asked.size(), 0);
    if (writable)
        QCOMPARE(bytesOf(h.path(defaultList)), QByteArray("#  typed\r\n"));
    else
        QVERIFY(QFileInfo(h.path(defaultList)).isDir());
    // Writes pending settings out before they are read back from storage.
    settings.sync();
    QCOMPARE(h.storedSetting(QStringLiteral("Top")), QStringLiteral("1755"));
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
