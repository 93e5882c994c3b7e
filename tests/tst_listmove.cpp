// Lines moved from the list shown to another list's file, with no window: both files' bytes,
// the refusals, and the undo over both lists.

#include "lists/currentlist.h"
#include "lists/listmove.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lists;
using namespace Qt::StringLiterals;

namespace {

const QString sourceName = u"Home.mv3"_s;
const QString targetName = u"Shop.mv3"_s;
// Stands for a target file that does not exist. An empty QByteArray cannot do so, because it
// already means a file of no bytes, which is a row of its own in bothFiles_data().
const QByteArray missing = "<missing>";

// Copies the 16-bit units in the machine's own byte order, which agrees with the mark FF FE on a
// little-endian machine. size() counts units, not bytes, hence the doubling: "#  x\n" is 5 units,
// so 10 bytes, or 12 with the mark.
QByteArray utf16(const QString &text, bool bom)
{
    QByteArray bytes = bom ? QByteArray("\xff\xfe", 2) : QByteArray();
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

/** The list shown, read from its file as the window reads it. */
struct Shown
{
    // One CurrentList does both the load and the later write. The Windows-1252 and UTF-16 sources
    // rely on this: their rows expect the file to come back in the encoding it was read in.
    CurrentList list;
    ListModel model;

    Shown(const QString &folder, const QString &fileName)
        : list(folder)
    {
        // written() takes its path from list.fileName(), so the name has to be set before anything
        // is written.
        list.setFileName(fileName);
        model.setText(list.load(fileName).text);
    }
    // Saves the model's text through the list and reads the file back, so a comparison sees real
    // bytes. A refused write gives "<refused>", which matches no expected value and shows up as
    // such in the failure message.
    QByteArray written()
    {
        const WriteResult result = list.write(model.text());
        return result.ok ? bytesOf(list.pathOf(list.fileName())) : QByteArray("<refused>");
    }
};

} // namespace

// Each case writes a source and mostly a target into a temporary folder, loads the source through
// Shown and calls moveToList(). The target is then checked by its bytes on disk, and the source by
// its model text or by what written() saves. The undo cases go on with undoAcross(), which has to
// change both lists or neither. The full-disk case runs in a child process, so its checks come
// back as an exit code.
class TestListMove : public QObject
{
    Q_OBJECT

private slots:
    void bothFiles_data();
    void bothFiles();
    void refusedTarget_data();
    void refusedTarget();
    void fullDiskTarget();
    void undoWithChangedTarget_data();
    void undoWithChangedTarget();
    void undoRefusedWhereTargetCannotBeWritten();
};

// `first` counts from zero, so 1 and 1 on `abc` take "#  b" alone. A null targetUndone means that
// undo must bring back the target's former bytes; the rows that fill it in are those where the
// move leaves a lasting change.
void TestListMove::bothFiles_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("sourceAfter");
    QTest::addColumn<QByteArray>("targetAfter");
    QTest::addColumn<QByteArray>("targetUndone"); // where it differs from the target before

    const QByteArray abc = "#  a\r\n#  b\r\n#  c\r\n";
    QTest::newRow("UTF-8 CR LF, a middle line")
        << abc << QByteArray("#  x\r\n") << 1 << 1 << QByteArray("#  a\r\n#  c\r\n")
        << QByteArray("#  x\r\n#  b\r\n") << QByteArray();
    QTest::newRow("two lines, the last ones")
        << abc << QByteArray("#  x\r\n") << 1 << 2 << QByteArray("#  a\r\n")
        << QByteArray("#  x\r\n#  b\r\n#  c\r\n") << QByteArray();
    // With no line left, the source is saved as a single CR LF and not as a file of zero bytes.
    QTest::newRow("every line of the source")
        << abc << QByteArray("#  x\r\n") << 0 << 3 << QByteArray("\r\n")
        << QByteArray("#  x\r\n#  a\r\n#  b\r\n#  c\r\n") << QByteArray();
    QTest::newRow("LF source and LF target keep their line ends")
        << QByteArray("#  a\n#  b\n") << QByteArray("#  x\n#  y\n") << 0 << 1
        << QByteArray("#  b\n") << QByteArray("#  x\n#  y\n#  a\n") << QByteArray();
    // The target's last line has to be closed first, or the result would be "#  x#  a". Undo takes
    // away only the moved line, so the added CR LF stays and targetUndone is "#  x\r\n".
    QTest::newRow("target without a last line end")
        << abc << QByteArray("#  x") << 0 << 1 << QByteArray("#  b\r\n#  c\r\n")
        << QByteArray("#  x\r\n#  a\r\n") << QByteArray("#  x\r\n");
    QTest::newRow("empty target") << abc << QByteArray() << 2 << 1 << QByteArray("#  a\r\n#  b\r\n")
                                  << QByteArray("#  c\r\n") << QByteArray();
    QTest::newRow("missing target is made")
        << abc << missing << 2 << 1 << QByteArray("#  a\r\n#  b\r\n") << QByteArray("#  c\r\n")
        << QByteArray();
    // The same letter has two spellings here: C3 A3 in the UTF-8 source and E3 in the target's
    // code page. Copying the bytes over unchanged would garble it.
    QTest::newRow("Windows-1252 target takes an accent in its code page")
        << QByteArray("#  p\xc3\xa3o\r\n#  a\r\n") << QByteArray("#  caf\xe9\r\n") << 0 << 1
        << QByteArray("#  a\r\n") << QByteArray("#  caf\xe9\r\n#  p\xe3o\r\n") << QByteArray();
    // The check mark has no place in Windows-1252, so the whole target is encoded anew and its old
    // accent goes from E9 to C3 A9. Undo removes the line but does not turn the file back, which
    // is why targetUndone holds C3 A9 too.
    QTest::newRow("Windows-1252 target turns UTF-8 for a line beyond its code page")
        << QByteArray("#  \xe2\x9c\x93\r\n#  a\r\n") << QByteArray("#  caf\xe9\r\n") << 0 << 1
        << QByteArray("#  a\r\n") << QByteArray("#  caf\xc3\xa9\r\n#  \xe2\x9c\x93\r\n")
        << QByteArray("#  caf\xc3\xa9\r\n");
    QTest::newRow("Windows-1252 source keeps its code page")
        << QByteArray("#  p\xe3o\r\n#  a\r\n") << QByteArray("#  x\r\n") << 1 << 1
        << QByteArray("#  p\xe3o\r\n") << QByteArray("#  x\r\n#  a\r\n") << QByteArray();
    QTest::newRow("UTF-16 with its mark, both")
        << utf16(u"#  a\r\n#  b\r\n"_s, true) << utf16(u"#  x\r\n"_s, true) << 0 << 1
        << utf16(u"#  b\r\n"_s, true) << utf16(u"#  x\r\n#  a\r\n"_s, true) << QByteArray();
    // The target must be known as UTF-16 from its content alone, and must gain neither a mark nor
    // a CR from the CR LF source.
    QTest::newRow("UTF-16 without its mark, LF target")
        << abc << utf16(u"#  x\n"_s, false) << 0 << 1 << QByteArray("#  b\r\n#  c\r\n")
        << utf16(u"#  x\n#  a\n"_s, false) << QByteArray();
}

void TestListMove::bothFiles()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, target);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(QByteArray, sourceAfter);
    QFETCH(QByteArray, targetAfter);
    QFETCH(QByteArray, targetUndone);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeBytes(dir.filePath(sourceName), source);
    const QString targetPath = dir.filePath(targetName);
    // In the row for a missing target no file is written, so moveToList() has to make it.
    if (target != missing)
        writeBytes(targetPath, target);
    Shown shown(dir.path(), sourceName);
    // Taken before the move as the text that undo must bring back exactly.
    const QString before = shown.model.text();
    const int counter = shown.model.counter();

    const WriteResult moved = moveToList(shown.model, first, count, targetPath);
    QVERIFY2(moved.ok, qPrintable(moved.error));
    // The target is read straight from disk, since moveToList() writes it itself. The source is
    // compared through written(), which saves the changed model first.
    QCOMPARE(bytesOf(targetPath), targetAfter);
    QCOMPARE(shown.written(), sourceAfter);
    QCOMPARE(shown.model.counter(), counter);

    // One step over both lists, back and again.
    const StepAcross undone = undoAcross(shown.model);
    QVERIFY(undone.step);
    QVERIFY2(undone.other.ok, qPrintable(undone.other.error));
    QCOMPARE(shown.model.text(), before);
    // Three outcomes are possible: the row's own targetUndone, the former bytes, or no bytes at
    // all where the target was missing before.
    QCOMPARE(bytesOf(targetPath),
             targetUndone.isNull() ? (target == missing ? QByteArray() : target) : targetUndone);
    // The move is one step in the model, so a single undo must leave nothing more to undo.
    QVERIFY(!shown.model.canUndo());
    const StepAcross redone = redoAcross(shown.model);
    QVERIFY(redone.step && redone.other.ok);
    QCOMPARE(shown.written(), sourceAfter);
    // Rows with a targetUndone of their own are checked after redo by the source alone.
    if (targetUndone.isNull())
        QCOMPARE(bytesOf(targetPath), targetAfter);
}

void TestListMove::refusedTarget_data()
{
    QTest::addColumn<QString>("how");
    // The kernel lets root write to a file of mode 0444, so when run as root this row passes only
    // if the refusal comes from looking at the mode.
    QTest::newRow("read-only, even to root") << u"read-only"_s;
    QTest::newRow("a link to a FIFO") << u"fifo"_s;
    QTest::newRow("a folder of the list's name") << u"folder"_s;
}

void TestListMove::refusedTarget()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeBytes(dir.filePath(sourceName), "#  a\r\n#  b\r\n");
    const QString targetPath = dir.filePath(targetName);
    const QByteArray native = QFile::encodeName(targetPath);
    if (how == u"read-only") {
        writeBytes(targetPath, "#  x\r\n");
        QVERIFY(::chmod(native.constData(), 0444) == 0);
    } else if (how == u"fifo") {
        // Opening a FIFO can block until another process opens its other end, so a move that
        // opened the link's target could hang here instead of failing.
        const QByteArray fifo = QFile::encodeName(dir.filePath(u"pipe"_s));
        QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
        QVERIFY(::symlink(fifo.constData(), native.constData()) == 0);
    } else {
        QVERIFY(QDir(dir.path()).mkdir(targetName));
    }
    // Nothing in the test opens a FIFO either.
    const auto state = [&] {
        // The link is asked about first, because isFile() follows links. QFileInfo only looks at
        // the entry, so the FIFO stays unopened.
        const QFileInfo info(targetPath);
        return info.isSymLink() ? "link to " + QFile::encodeName(info.symLinkTarget())
               : info.isFile()  ? bytesOf(targetPath)
                                : QByteArray("folder");
    };
    const QByteArray targetBefore = state();
    Shown shown(dir.path(), sourceName);

    const WriteResult moved = moveToList(shown.model, 0, 1, targetPath);
    QVERIFY(!moved.ok);
    QVERIFY(!moved.error.isEmpty());
    // The model's text has no line end after its last line, although the file has one.
    QCOMPARE(shown.model.text(), u"#  a\r\n#  b"_s);
    // A refused move must leave no step behind, or an undo would try to take back lines that never
    // went.
    QVERIFY(!shown.model.canUndo());
    QCOMPARE(state(), targetBefore);
}

namespace {

/**
 * Runs `body` in a child with a mount namespace of its own (and a user namespace where the
 * system gives one) in which `folder` is a tmpfs of 64 KB; the child's exit code, 99 where
 * no such file system could be made.
 */
template <typename Body> int onSmallDisk(const QString &folder, Body body)
{
    // The child works on its own copy of memory, so `body` can report only through its exit code.
    // It leaves by _exit(), which runs no destructors: the QTemporaryDir copied into the child
    // therefore does not delete the folder the parent still uses.
    const QByteArray native = QFile::encodeName(folder);
    // Both ids are read before unshare(), because inside a new user namespace they read as the
    // overflow id until the maps are written.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    const pid_t child = ::fork();
    if (child == 0) {
        const auto put = [](const char *path, const QByteArray &text) {
            QFile file(QString::fromLatin1(path));
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        // A user namespace gives an ordinary user the right to mount. Where it is refused, a mount
        // namespace alone is tried, which needs that privilege already.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
            // Without privilege, the kernel accepts gid_map only after setgroups has been denied,
            // so this write comes first.
            put("/proc/self/setgroups", "deny");
            // The three numbers are the id inside, the id outside and the length: "0 1000 1" makes
            // user 1000 root within the namespace and maps nobody else.
            put("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1");
            put("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1");
        } else if (::unshare(CLONE_NEWNS) != 0) {
            ::_exit(99);
        }
        // Nothing mounted here reaches the parent's namespace.
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        // The mount covers the folder for the child only; the parent goes on seeing the empty
        // folder beneath.
        if (::mount("tmpfs", native.constData(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    // A failed fork, a failed wait or a child killed by a signal gives -1, which is neither 0 nor
    // the 99 that leads to a skip.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

void TestListMove::fullDiskTarget()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeBytes(dir.filePath(sourceName), "#  a\r\n#  b\r\n");
    const QString small = dir.filePath(u"small"_s);
    QVERIFY(QDir(dir.path()).mkdir(u"small"_s));
    // A failed QVERIFY in the child would not reach the parent's results, so each step returns a
    // number of its own, from 2 to 7, and 0 means that all held.
    const int code = onSmallDisk(small, [&] {
        const QString targetPath = QDir(small).filePath(targetName);
        QFile target(targetPath);
        // "#  x\r\n" is 6 bytes. The target is made before the filler, while there is still room
        // for it.
        if (!target.open(QIODevice::WriteOnly) || target.write("#  x\r\n") != 6)
            return 2;
        target.close();
        // Filled up but for the list.
        QFile filler(QDir(small).filePath(u"filler"_s));
        if (!filler.open(QIODevice::WriteOnly))
            return 3;
        const QByteArray block(1024, 'f');
        // QFile buffers small writes, so a full disk may show only in flush(); the loop ends when
        // either call fails.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        // The source lies outside the small disk, so only the target meets the lack of room.
        Shown shown(dir.path(), sourceName);
        const WriteResult moved = moveToList(shown.model, 0, 1, targetPath);
        // The error number is checked too, so that a refusal for some other reason does not pass
        // as a full disk.
        if (moved.ok || moved.errorNumber != ENOSPC)
            return 4;
        if (shown.model.text() != u"#  a\r\n#  b"_s || shown.model.canUndo())
            return 5;
        if (bytesOf(targetPath) != "#  x\r\n")
            return 6;
        // Nothing left beside it.
        QStringList left
            = QDir(small).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
        left.sort();
        // Hidden entries are listed as well, so a temporary file with a leading dot would be
        // noticed. The sort is by character code, which puts the capital S before the small f.
        if (left != QStringList{u"Shop.mv3"_s, u"filler"_s}) {
            qWarning("left: %s", qPrintable(left.join(u' ')));
            return 7;
        }
        return 0;
    });
    if (code == 99)
        QSKIP("This machine gives no mount namespace, so no small disk of its own.");
    QCOMPARE(code, 0);
}

// Before the change the target holds x, b and c, as the move left it. changedTo takes its place,
// and `undone` is what must remain once undo has taken out whichever moved lines it still finds.
void TestListMove::undoWithChangedTarget_data()
{
    QTest::addColumn<QByteArray>("changedTo");
    QTest::addColumn<QByteArray>("undone");
    QTest::newRow("a line added after them")
        << QByteArray("#  x\r\n#  b\r\n#  c\r\n#  new\r\n") << QByteArray("#  x\r\n#  new\r\n");
    QTest::newRow("a line added before them")
        << QByteArray("#  new\r\n#  x\r\n#  b\r\n#  c\r\n") << QByteArray("#  new\r\n#  x\r\n");
    QTest::newRow("split apart: each taken alone")
        << QByteArray("#  x\r\n#  b\r\n#  y\r\n#  c\r\n") << QByteArray("#  x\r\n#  y\r\n");
    QTest::newRow("the same text earlier: the last taken")
        << QByteArray("#  b\r\n#  c\r\n#  x\r\n#  b\r\n#  c\r\n")
        << QByteArray("#  b\r\n#  c\r\n#  x\r\n");
    // "#  b!" no longer matches the moved line, so it is kept and only "#  c" goes. The source
    // still gets both lines back.
    QTest::newRow("one of them edited there stays")
        << QByteArray("#  x\r\n#  b!\r\n#  c\r\n") << QByteArray("#  x\r\n#  b!\r\n");
    QTest::newRow("both gone there: left as it is")
        << QByteArray("#  x\r\n#  y\r\n") << QByteArray("#  x\r\n#  y\r\n");
    // The lines are matched without regard to their line ends, and the file keeps the LF it now
    // has.
    QTest::newRow("turned LF by another program")
        << QByteArray("#  x\n#  b\n#  c\n#  new\n") << QByteArray("#  x\n#  new\n");
}

void TestListMove::undoWithChangedTarget()
{
    QFETCH(QByteArray, changedTo);
    QFETCH(QByteArray, undone);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeBytes(dir.filePath(sourceName), "#  a\r\n#  b\r\n#  c\r\n");
    const QString targetPath = dir.filePath(targetName);
    writeBytes(targetPath, "#  x\r\n");
    Shown shown(dir.path(), sourceName);
    QVERIFY(moveToList(shown.model, 1, 2, targetPath).ok);
    // The target changes between the move and the undo, so undo has to look at the file as it is
    // now and cannot simply put the old bytes back.
    replaceByRename(targetPath, changedTo);

    const StepAcross back = undoAcross(shown.model);
    QVERIFY(back.step);
    QVERIFY2(back.other.ok, qPrintable(back.other.error));
    QCOMPARE(bytesOf(targetPath), undone);
    QCOMPARE(shown.model.text(), u"#  a\r\n#  b\r\n#  c"_s);
}

void TestListMove::undoRefusedWhereTargetCannotBeWritten()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeBytes(dir.filePath(sourceName), "#  a\r\n#  b\r\n");
    const QString targetPath = dir.filePath(targetName);
    writeBytes(targetPath, "#  x\r\n");
    Shown shown(dir.path(), sourceName);
    QVERIFY(moveToList(shown.model, 0, 1, targetPath).ok);
    // Made read-only only after the move has succeeded, so that the undo is the first to meet the
    // refusal.
    QVERIFY(::chmod(QFile::encodeName(targetPath).constData(), 0444) == 0);

    // The lines stay where they went, never in both or nowhere, and the step waits.
    const StepAcross back = undoAcross(shown.model);
    // Both parts are checked: no step was taken in the model, and the result for the other list
    // says why.
    QVERIFY(!back.step);
    QVERIFY(!back.other.ok);
    QCOMPARE(shown.model.text(), u"#  b"_s);
    QCOMPARE(bytesOf(targetPath), QByteArray("#  x\r\n#  a\r\n"));
    QVERIFY(shown.model.canUndo());
}

QTEST_GUILESS_MAIN(TestListMove)
#include "tst_listmove.moc"
