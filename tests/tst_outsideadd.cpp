// Items added from outside the window with the real program: `molvane --add` with no copy
// running (the file appended to under the folder's guard) and with a window open (the item
// given to it over the session bus), one at a time and twenty at once; list files named on the
// command line; refusals that leave the file as it was.

#include "app/singleinstance.h"
#include "lists/listfile.h"
#include "lists/versionhistory.h"
#include "support/files.h"
#include "support/installation.h"
#include "support/nobody.h"
#include "support/ownbus.h"
#include "support/run.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The name the default list's file has in the lists folder. An --add without --list makes this
// file when there is none, and the folder listings in the tests expect exactly this name.
const QString defaultList = QStringLiteral("Molvane3.mv3");

// A macro and not a function because QSKIP returns from the function it stands in: called in a
// helper, it would leave the helper and the test would go on. Rows with Bus::None pass through it.
#define REQUIRE_BUS(bus)                                                                           \
    do {                                                                                           \
        if ((bus) == Bus::Session && !haveOwnBus())                                                \
            QSKIP("dbus-run-session is missing (package dbus-daemon): no session bus to test on"); \
    } while (false)

// Waits up to 60 s. Split from runProgram so that twentyAtOnce can start its processes first and
// wait for them afterwards.
Run finish(QProcess &process)
{
    return finishRun(process, 60000);
}

// With a command given, that command is started in place of the program and gets the arguments, so
// the caller has to put app.program among them, as the sh and unshare runs do. The environment is
// the installation's either way.
Run runProgram(const Installation &app, const QStringList &arguments, Bus bus,
               const QString &command = {})
{
    QProcess process;
    process.setProcessEnvironment(app.environment(bus));
    if (command.isEmpty())
        process.start(app.program, arguments);
    else
        process.start(command, arguments);
    return finish(process);
}

// An empty list name leaves --list out, which means the default list. The item is passed on as it
// is, even one too long, since refusals are tested with it.
QStringList adding(const QString &item, const QString &list = {})
{
    QStringList arguments{QStringLiteral("--add"), item};
    if (!list.isEmpty())
        arguments << QStringLiteral("--list") << list;
    return arguments;
}

/** The names in a folder, hidden ones too, in byte order. */
QStringList filesIn(const QString &folder)
{
    // Hidden names are asked for so that a temporary file with a leading dot would be seen. FIFOs
    // and broken links are not listed: QDir shows those only with QDir::System.
    QStringList names
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // QString's own comparison puts capitals first, so "Molvane3.mv3" comes before "molvane", the
    // order in which the tests write the expected names.
    names.sort();
    return names;
}

// The permission bits with set-ID and sticky bits, as a number to compare with an octal literal. A
// path that cannot be looked up gives 0, which a file of mode 0 would give too. Links are
// followed.
mode_t modeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

/** A window of the real program on the installation's folder, ended by SIGTERM. */
struct Window
{
    // A check that fails returns from the test before end() is reached; the destructor of QProcess
    // then kills the program, so no window outlives its test.
    QProcess process;

    // With a session bus, holding the folder's lock is not enough: an --add reaches the window
    // over the bus, so this also waits for it to be there. Without a bus the lock is the only sign
    // that the window has the folder.
    void start(const Installation &app, Bus bus)
    {
        // Nobody reads the window's error output here, so it goes straight to the test's own,
        // where a failing run shows it.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        START_AND_WAIT_FOR_LOCK(app, process, bus);
        if (bus == Bus::Session)
            QTRY_VERIFY_WITH_TIMEOUT(app.onBus(), 30000);
    }
    void end() { END_WITH_SIGTERM(process); }
};

} // namespace

// Makes Bus known to Qt's meta-type system, through which addColumn<Bus> and QFETCH(Bus, ...)
// carry it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Bus)

class TestOutsideAdd : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared here, and one that has a _data twin
    // once for each row the twin adds.
    void withoutWindow_data();
    void withoutWindow();
    void refused_data();
    void refused();
    void notAListFile_data();
    void notAListFile();
    void itemNotUtf8_data();
    void itemNotUtf8();
    void fullDisk();
    void twentyAtOnce_data();
    void twentyAtOnce();
    void withWindow();
    void whileWindowsComeAndGo();
    void windowWithoutBus();
    void listFileOpensInItsFolder();
};

// The nine cases are added twice, without a bus and with a bus on which no window answers, because
// the program must write the file itself, and in the same way, in both. That makes 18 rows.
void TestOutsideAdd::withoutWindow_data()
{
    QTest::addColumn<Bus>("bus");
    // The UTF-16 row gives its length, as a QByteArray made from a plain literal would end at the
    // first NUL. The mark takes 2 bytes and "#  a" with CR LF six units of 2, so 14; the added
    // line brings it to 26.
    QTest::addColumn<QByteArray>("before"); // "-" for no file
    // The items of a row go to one run of the program, each with its own --add. An empty item is
    // kept as a line with the mark and nothing after it.
    QTest::addColumn<QStringList>("items");
    // The new line takes the file's line end, and CR LF where the file has none: "#  a" gains one
    // before the item is added. The encoding is kept if it can hold the item. The arrow is not in
    // Windows-1252, so that file becomes UTF-8 as a whole and its old e9 turns into c3 a9.
    QTest::addColumn<QByteArray>("after");

    const QStringList milk{QStringLiteral("milk")};
    for (const Bus bus : {Bus::None, Bus::Session}) {
        const char *const on = bus == Bus::None ? ", no bus" : ", a bus and no window";
        // Starts a row with its bus already filled in, so the values streamed after it begin with
        // the "before" column. The bus goes into the name too, to tell the two rows of a case
        // apart.
        auto row = [&](const char *name) {
            return &(QTest::newRow((QByteArray(name) + on).constData()) << bus);
        };
        *row("no list yet") << QByteArray("-") << milk << QByteArray("#  milk\r\n");
        *row("CR LF") << QByteArray("#  a\r\n") << milk << QByteArray("#  a\r\n#  milk\r\n");
        *row("LF, as a phone writes it")
            << QByteArray("#  a\n#  b\n") << milk << QByteArray("#  a\n#  b\n#  milk\n");
        *row("no line end at the end")
            << QByteArray("#  a") << milk << QByteArray("#  a\r\n#  milk\r\n");
        *row("blank and short lines kept") << QByteArray("#  a\r\n\r\nx\r\n") << milk
                                           << QByteArray("#  a\r\n\r\nx\r\n#  milk\r\n");
        *row("Windows-1252") << QByteArray("#  caf\xe9\r\n")
                             << QStringList{QString::fromUtf8("pão")}
                             << QByteArray("#  caf\xe9\r\n#  p\xe3o\r\n");
        *row("Windows-1252, an item outside its code page")
            << QByteArray("#  caf\xe9\r\n") << QStringList{QString::fromUtf8("→ 1")}
            << QByteArray("#  caf\xc3\xa9\r\n#  \xe2\x86\x92 1\r\n");
        *row("UTF-16 with its mark")
            << QByteArray("\xff\xfe#\0 \0 \0a\0\r\0\n\0", 14) << QStringList{QStringLiteral("b")}
            << QByteArray("\xff\xfe#\0 \0 \0a\0\r\0\n\0#\0 \0 \0b\0\r\0\n\0", 26);
        *row("several, in order, an empty one too")
            << QByteArray("-")
            << QStringList{QStringLiteral("one"), QString(), QStringLiteral("two")}
            << QByteArray("#  one\r\n#  \r\n#  two\r\n");
    }
}

// Runs the program once, then looks at what it left: its output, the bytes and mode of the list,
// the history, the folder and the guard.
void TestOutsideAdd::withoutWindow()
{
    QFETCH(Bus, bus);
    QFETCH(QByteArray, before);
    QFETCH(QStringList, items);
    QFETCH(QByteArray, after);
    REQUIRE_BUS(bus);
    Installation app;
    const QString list = app.path(defaultList);
    if (before != "-") {
        writeBytes(list, before);
        // 0640 is not what a new file usually gets (0644 under a umask of 022), so a list replaced
        // by a fresh file without its mode copied would show.
        QVERIFY(::chmod(QFile::encodeName(list).constData(), 0640) == 0);
    }
    QStringList arguments;
    for (const QString &item : items)
        arguments << QStringLiteral("--add") << item;
    // No display is needed: none is given.
    const Run result = runProgram(app, arguments, bus);
    // The error output is compared before the exit code, so that a failure prints what the program
    // said and not just a number.
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(bytesOf(list), after);
    if (before != "-")
        QCOMPARE(modeOf(list), mode_t(0640));
    // The list as it was is in its history, out of the lists folder.
    const lists::VersionHistory history(
        app.home().filePath(QStringLiteral("state/Harvolt/Molvane/history")),
        &QDateTime::currentDateTime);
    const QList<lists::ListVersion> versions = history.versions(list);
    // The expected version is worked out with the program's own parser from the bytes before the
    // run. For "-" the value means nothing, and the condition below tests for "-" first.
    const QString was = lists::recoveredText(lists::parseListFile(before).lines).text;
    if (before == "-" || was.isEmpty()) {
        QVERIFY(versions.isEmpty());
    } else {
        QCOMPARE(versions.size(), 1);
        // Compared as an optional, so a version that is listed but cannot be read fails as missing
        // and is not taken for an empty text.
        QCOMPARE(history.read(list, versions.front().id), std::optional<QString>(was));
    }
    // Nothing is left beside it, and the guard is let go of.
    QCOMPARE(filesIn(app.dir.path()), (QStringList{defaultList, QStringLiteral("molvane")}));
    QCOMPARE(app.lockOwner(), 0);
}

// Exit code 2 stands for a list name that does not exist, 1 for an item that could not be added.
// refused() checks for every row that the file and the folder are as they were.
void TestOutsideAdd::refused_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // Only the beginning, since the rest of some messages depends on the path of the temporary
    // folder.
    QTest::addColumn<QByteArray>("said"); // its beginning

    // Mode 0444 would not by itself stop a new file from being renamed over this one, as a rename
    // asks for write permission on the folder. The row expects a refusal whichever way the list is
    // written.
    QTest::newRow("a read-only list")
        << QByteArray("#  a\r\n") << 0444 << adding(QStringLiteral("milk")) << 1
        << QByteArray("molvane: cannot write \"");
    QTest::newRow("no list of that name")
        << QByteArray("#  a\r\n") << 0644 << adding(QStringLiteral("milk"), QStringLiteral("Shop"))
        << 2 << QByteArray("molvane: no list Shop\n");
    // The file's one item has 60000 characters, far more than the 250 a new item may hold, yet
    // what is refused is "milk", for want of room in the list.
    QTest::newRow("a full list") << QByteArray("#  " + QByteArray(60000, 'x') + "\r\n") << 0644
                                 << adding(QStringLiteral("milk")) << 1
                                 << QByteArray("molvane: the list \"<-- Default -->\" is full");
    // One character over the limit of 250.
    QTest::newRow("an item too long")
        << QByteArray("#  a\r\n") << 0644 << adding(QString(251, u'x')) << 1
        << QByteArray("molvane: An item holds at most 250 characters.\n");
}

void TestOutsideAdd::refused()
{
    QFETCH(QByteArray, before);
    QFETCH(int, mode);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, said);
    Installation app;
    const QString list = app.path(defaultList);
    writeBytes(list, before);
    // Set after the file is written, as a list of mode 0444 could not be opened for writing by an
    // ordinary user.
    QVERIFY(::chmod(QFile::encodeName(list).constData(), mode_t(mode)) == 0);
    const Run result = runProgram(app, arguments, Bus::None);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.startsWith(said), result.err.constData());
    // One line end means one line of message: no second complaint and no usage text after it.
    QVERIFY(result.err.count('\n') == 1);
    QCOMPARE(bytesOf(list), before);
    // For the row that names Shop this also shows that no Shop.mv3 was made for the item.
    QCOMPARE(filesIn(app.dir.path()), (QStringList{defaultList, QStringLiteral("molvane")}));
}

void TestOutsideAdd::notAListFile_data()
{
    // Picks what is put at the list's path. notAListFile() compares this text and takes any value
    // it does not know for the link by nobody, so a new kind needs a branch there.
    QTest::addColumn<QString>("planted");
    QTest::addColumn<QString>("said"); // after "cannot write "PATH": "

    QTest::newRow("a FIFO") << QStringLiteral("fifo")
                            << QStringLiteral("it is a FIFO (a named pipe), not a list file.");
    QTest::newRow("a link to a FIFO")
        << QStringLiteral("link to fifo")
        << QStringLiteral("it is a link to a FIFO (a named pipe), not a list file.");
    QTest::newRow("a link to a folder")
        << QStringLiteral("link to folder")
        << QStringLiteral("it is a link to a folder, not a list file.");
    QTest::newRow("a link another user made in a folder anyone may write")
        << QStringLiteral("link by nobody")
        << QStringLiteral("it is a link another user made in a folder others may write, which is "
                          "not followed.");
}

// Puts something other than a plain file where the default list belongs and expects the program to
// say what it found. The message is compared whole, path included.
void TestOutsideAdd::notAListFile()
{
    QFETCH(QString, planted);
    QFETCH(QString, said);
    Installation app;
    const QString list = app.path(defaultList);
    const QByteArray native = QFile::encodeName(list);
    const QString fifo = app.path(QStringLiteral("pipe"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    if (planted == u"fifo") {
        // Opening a FIFO for reading normally blocks until another process opens it for writing,
        // and none does here. The program has to see what it is and say so instead of hanging.
        QVERIFY(::mkfifo(native.constData(), 0600) == 0);
    } else if (planted == u"link to fifo") {
        QVERIFY(QFile::link(fifo, list));
    } else if (planted == u"link to folder") {
        QVERIFY(QFile::link(app.home().path(), list));
    } else {
        // Making a file as another user takes root, so an ordinary run skips this one row and
        // still does the others.
        if (::geteuid() != 0)
            QSKIP("Only root can be another user here (nobody) to plant the link.");
        // The target is a proper list file, so the refusal can come only from who made the link
        // and where.
        const QString target = app.path(QStringLiteral("elsewhere.mv3"));
        writeBytes(target, "#  a\r\n");
        // Nobody needs write permission on the folder to make the link. World-writable with the
        // sticky bit is how /tmp is set up, and it is the kind of folder the expected message
        // speaks of.
        QVERIFY(::chmod(QFile::encodeName(app.dir.path()).constData(), 01777) == 0);
        QVERIFY(asNobody([&] { return QFile::link(target, list); }));
    }
    const Run result = runProgram(app, adding(QStringLiteral("milk")), Bus::None);
    QCOMPARE(QString::fromUtf8(result.err),
             QStringLiteral("molvane: cannot write \"%1\": %2\n").arg(list, said));
    QCOMPARE(result.exitCode, 1);
}

// The arguments of a QProcess are QStrings, in which a lone byte e9 has no place, so a shell makes
// it: printf turns octal 351 into that byte. exec puts the program in the shell's place, so its
// exit code is the one seen. Both spellings are tried, as the item is an argument of its own in
// one and part of the option in the other.
void TestOutsideAdd::itemNotUtf8_data()
{
    QTest::addColumn<QString>("script"); // $0 is the program
    QTest::newRow("--add ITEM") << QStringLiteral("exec \"$0\" --add \"$(printf 'caf\\351')\"");
    QTest::newRow("--add=ITEM") << QStringLiteral("exec \"$0\" --add=\"$(printf 'caf\\351')\"");
}

void TestOutsideAdd::itemNotUtf8()
{
    QFETCH(QString, script);
    Installation app;
    const QString list = app.path(defaultList);
    writeBytes(list, "#  a\r\n");
    // The bytes of a Windows-1252 terminal, which the program would take for U+FFFD.
    const Run result = runProgram(app, {QStringLiteral("-c"), script, app.program}, Bus::None,
                                  QStringLiteral("sh"));
    // The message shows the byte as U+FFFD, the replacement character.
    QCOMPARE(QString::fromUtf8(result.err),
             QStringLiteral("molvane: An item is text in UTF-8; \"caf\uFFFD\" is not.\n"));
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(bytesOf(list), QByteArray("#  a\r\n"));
}

void TestOutsideAdd::fullDisk()
{
    Installation app;
    const QString lists = app.path(QStringLiteral("lists"));
    // The folder is only a mount point: the file system mounted on it is seen inside the namespace
    // alone and goes with it.
    QVERIFY(QDir().mkdir(lists));
    // A small file system of its own, filled up but for the list, in a mount namespace.
    const QString script
        = QStringLiteral("mount -t tmpfs -o size=64k tmpfs \"$1\" || exit 99\n"
                         "printf '#  a\\r\\n' > \"$1/Molvane3.mv3\"\n"
                         "dd if=/dev/zero of=\"$1/filler\" bs=1k 2>/dev/null\n"
                         "\"$2\" --lists \"$1\" --add milk; code=$?\n"
                         "cat \"$1/Molvane3.mv3\"; ls -A \"$1\" >&2; exit $code\n");
    // After "sh -c script", the next "sh" is $0, the folder $1 and the program $2. The list is
    // written before dd takes the remaining space. The program's exit code is saved at once,
    // because cat and ls would replace it. cat sends the list to the standard output, and ls,
    // hidden names included, goes to the error output after the program's message.
    const Run result = runProgram(app,
                                  {QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                                   QStringLiteral("sh"), QStringLiteral("-c"), script,
                                   QStringLiteral("sh"), lists, app.program},
                                  Bus::None, QStringLiteral("unshare"));
    // 99 is the script's own code for a mount that failed, which tells a machine that does not
    // allow it from a program that refused.
    if (result.exitCode == 99 || result.exitCode == -1)
        QSKIP("This machine gives no user and mount namespaces, so no small disk of its own.");
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.startsWith("molvane: cannot write \""), result.err.constData());
    QVERIFY2(result.err.contains("No space left on device"), result.err.constData());
    // The old list is still whole: running out of space did not cut it short.
    QCOMPARE(result.out, QByteArray("#  a\r\n"));
    // The name listing shows nothing left behind.
    QVERIFY2(result.err.endsWith("Molvane3.mv3\nfiller\n"), result.err.constData());
}

// The same twenty adds take different ways: without a window each process appends to the file
// itself, and with one they hand their items to it.
void TestOutsideAdd::twentyAtOnce_data()
{
    QTest::addColumn<Bus>("bus");
    QTest::addColumn<bool>("window");
    QTest::newRow("no window, no bus") << Bus::None << false;
    QTest::newRow("no window, a bus") << Bus::Session << false;
    QTest::newRow("a window") << Bus::Session << true;
}

void TestOutsideAdd::twentyAtOnce()
{
    QFETCH(Bus, bus);
    QFETCH(bool, window);
    REQUIRE_BUS(bus);
    Installation app;
    const QString list = app.path(defaultList);
    // A line that is there beforehand shows whether one of the writers replaced the file instead
    // of adding to it.
    writeBytes(list, "#  first\r\n");
    Window open;
    if (window)
        open.start(app, bus);

    // QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> adds;
    for (int i = 0; i < 20; ++i) {
        adds.push_back(std::make_unique<QProcess>());
        adds.back()->setProcessEnvironment(app.environment(bus));
        // start() returns without waiting for the program to end, so the twenty run side by side.
        // They are waited for only in the next loop.
        adds.back()->start(app.program, adding(QStringLiteral("item %1").arg(i)));
    }
    for (const auto &add : adds) {
        const Run result = finish(*add);
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.exitCode, 0);
    }
    if (window) {
        // In the window, as Add puts them: written at the end, as every change is.
        QCOMPARE(bytesOf(list), QByteArray("#  first\r\n"));
        // The window has to end before the file is read, as the twenty items are only in its
        // memory until then.
        open.end();
    }
    const QByteArray after = bytesOf(list);
    QVERIFY2(after.startsWith("#  first\r\n"), after.constData());
    // 20 items and "first". Together with the search for each item below, this rules out one
    // written twice.
    QCOMPARE(after.count("\r\n"), 21);
    // The line end is part of what is looked for, so "item 1" is not found in "item 10".
    for (int i = 0; i < 20; ++i)
        QVERIFY2(after.contains("#  item " + QByteArray::number(i) + "\r\n"), after.constData());
}

// One window, two lists: the default list is the one shown and Shop is not. Where an item goes
// depends on that, so the files are compared while the window is open and again after it has
// ended.
void TestOutsideAdd::withWindow()
{
    REQUIRE_BUS(Bus::Session);
    Installation app;
    writeBytes(app.path(defaultList), "#  first\r\n");
    // LF line ends, which the item added to Shop has to take over.
    writeBytes(app.path(QStringLiteral("Shop.mv3")), "#  bread\n");
    Window open;
    open.start(app, Bus::Session);

    // The list shown takes it as Add does; another list's file is appended to at once.
    QCOMPARE(runProgram(app, adding(QStringLiteral("milk")), Bus::Session).exitCode, 0);
    QCOMPARE(runProgram(app, adding(QStringLiteral("eggs"), QStringLiteral("Shop")), Bus::Session)
                 .exitCode,
             0);
    QCOMPARE(bytesOf(app.path(QStringLiteral("Shop.mv3"))), QByteArray("#  bread\n#  eggs\n"));
    // An unknown list gets the same message and exit code as without a window, and no file is made
    // for it.
    const Run none
        = runProgram(app, adding(QStringLiteral("x"), QStringLiteral("Nope")), Bus::Session);
    QCOMPARE(none.exitCode, 2);
    QCOMPARE(none.err, QByteArray("molvane: no list Nope\n"));
    QVERIFY(!QFile::exists(app.path(QStringLiteral("Nope.mv3"))));
    QCOMPARE(bytesOf(app.path(defaultList)), QByteArray("#  first\r\n"));
    open.end();
    QCOMPARE(bytesOf(app.path(defaultList)), QByteArray("#  first\r\n#  milk\r\n"));
}

void TestOutsideAdd::whileWindowsComeAndGo()
{
    REQUIRE_BUS(Bus::Session);
    Installation app;
    const QString list = app.path(defaultList);
    writeBytes(list, "#  first\r\n");
    // Enough windows for an item to reach one as it ends, which most runs of three did.
    const int windows = 8;
    const int streams = 4;
    // A limit for the case that windows take long to end: at most 4 times 400, so 1600 items.
    const int mostEach = 400;

    // Each stream adds its items one after another, as long as windows on the folder start,
    // and end as a logout ends them, every 0.2 to 1.5 s.
    int windowsEnded = 0;
    // Finished processes stay here until the test returns. They are the context of their own
    // handlers, so they must not be deleted from within them.
    std::vector<std::unique_ptr<QProcess>> adds;
    std::vector<int> next(streams, 0);
    QByteArrayList acknowledged;
    QByteArrayList refusals;
    // The number of streams not yet done; the wait at the end needs it to reach 0.
    int running = streams;
    // A fixed seed, so the windows are given the same lifetimes in every run.
    QRandomGenerator random(20270104);
    // Starts one add of a stream, whose end starts the next. It is a std::function because the
    // lambda has to call itself by name. The item's name holds the stream and a count, such as "s2
    // item 17", so no two are alike.
    std::function<void(int)> addNext = [&](int stream) {
        if (windowsEnded >= windows || next[stream] == mostEach) {
            --running;
            return;
        }
        const QByteArray item
            = "s" + QByteArray::number(stream) + " item " + QByteArray::number(next[stream]++);
        // The pointer stays good while the vector grows: growing moves the unique_ptrs, not the
        // processes they own.
        auto *add = adds.emplace_back(std::make_unique<QProcess>()).get();
        add->setProcessEnvironment(app.environment(Bus::Session));
        // add, item and stream are captured by value because they are gone when the process ends.
        // The lists and counters outlive the handlers' use and are shared by reference.
        QObject::connect(add, &QProcess::finished, add, [&, add, item, stream](int exitCode) {
            if (exitCode == 0)
                acknowledged.append(item);
            else
                refusals.append(item + ": " + add->readAllStandardError());
            // The next add starts from the event loop and not from inside the handler of the one
            // that has just ended, so the calls do not nest deeper with every item.
            QTimer::singleShot(0, add, [&, stream] { addNext(stream); });
        });
        add->start(app.program, adding(QString::fromLatin1(item)));
    };
    QProcess window;
    window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window.setProcessEnvironment(app.environment(Bus::Session));
    QTimer ender;
    ender.setSingleShot(true);
    QObject::connect(&ender, &QTimer::timeout, &window,
                     [&] { ::kill(pid_t(window.processId()), SIGTERM); });
    // Sets the timer anew for each window: 200 ms plus 0 to 1299, so 200 to 1499 ms from its start
    // to its SIGTERM. That may fall while the window is still starting up.
    auto startWindow = [&] {
        window.start(app.program, {});
        ender.start(200 + int(random.bounded(1300)));
    };
    // The same QProcess is used again once its window has ended, so there is at most one window at
    // a time, with a gap in which adds find none.
    QObject::connect(&window, &QProcess::finished, &window, [&] {
        if (++windowsEnded < windows)
            startWindow();
    });
    startWindow();
    for (int stream = 0; stream < streams; ++stream)
        addNext(stream);
    // This wait also runs the event loop that drives the timer, the windows and the streams. The
    // last window must have ended before the file is read, since it may still hold items.
    QTRY_VERIFY_WITH_TIMEOUT(running == 0 && window.state() == QProcess::NotRunning, 240000);

    // Every item said to be added is in the file, once; none was refused.
    QVERIFY2(refusals.isEmpty(), refusals.join('\n').constData());
    const QByteArray after = bytesOf(list);
    // Exactly once: an item both taken by a window and appended to the file would count twice. The
    // line end keeps "s1 item 1" from matching "s1 item 10".
    for (const QByteArray &item : std::as_const(acknowledged))
        QVERIFY2(after.count("#  " + item + "\r\n") == 1, item.constData());
    // One more for "first". An item in the file that was not acknowledged would make the count too
    // high.
    QCOMPARE(after.count("\r\n"), acknowledged.size() + 1);
}

// The window holds the folder but cannot be reached, so the program can neither hand the item over
// nor append to a file that the window may write again. It has to say so and fail.
void TestOutsideAdd::windowWithoutBus()
{
    Installation app;
    writeBytes(app.path(defaultList), "#  first\r\n");
    Window open;
    open.start(app, Bus::None);
    const Run result = runProgram(app, adding(QStringLiteral("milk")), Bus::None);
    // Not lost in silence, and not written behind the window's back.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.startsWith("molvane: the window open on this folder does not answer"),
             result.err.constData());
    QCOMPARE(bytesOf(app.path(defaultList)), QByteArray("#  first\r\n"));
    open.end();
    // Ending the window does not bring the item in either.
    QCOMPARE(bytesOf(app.path(defaultList)), QByteArray("#  first\r\n"));
}

void TestOutsideAdd::listFileOpensInItsFolder()
{
    REQUIRE_BUS(Bus::Session);
    Installation app;
    const QString other = app.path(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkdir(other));
    // The ending is in capitals and the list is named "shop" below, so the name has to be found
    // whatever the case of the ending.
    const QString shop = QDir(other).filePath(QStringLiteral("shop.MV3"));
    writeBytes(shop, "#  bread\r\n");

    // The window starts on the file's folder with that list shown: an item added to it waits
    // in the window, where another list's file would take it at once.
    QProcess window;
    window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window.setProcessEnvironment(app.environment(Bus::Session));
    window.start(app.program, {QStringLiteral("file://") + shop});
    QVERIFY(window.waitForStarted());
    // The bus name is derived from the folder, so waiting for the one that belongs to "elsewhere"
    // shows that the window opened there and not on the installation's own folder.
    QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                 platform::SingleInstance::busName(other)),
                             30000);
    // --lists names the folder; without it the item would be meant for the installation's own
    // lists.
    const QStringList toShop{QStringLiteral("--lists"), other,
                             QStringLiteral("--add"),   QStringLiteral("milk"),
                             QStringLiteral("--list"),  QStringLiteral("shop")};
    QCOMPARE(runProgram(app, toShop, Bus::Session).exitCode, 0);
    // Unchanged although the add succeeded: the item is in the window, so shop is the list shown.
    QCOMPARE(bytesOf(shop), QByteArray("#  bread\r\n"));

    // A second start with another list file of that folder shows it in the first window.
    const QString home = QDir(other).filePath(QStringLiteral("Home.mv3"));
    writeBytes(home, "#  rent\r\n");
    // The second process hands the file to the first window and exits with 0 without opening one
    // of its own.
    const Run second = runProgram(app, {home}, Bus::Session);
    QCOMPARE(second.exitCode, 0);
    QVERIFY2(!second.err.contains("already open"), second.err.constData());
    const QStringList toHome{QStringLiteral("--lists"), other,
                             QStringLiteral("--add"),   QStringLiteral("gas"),
                             QStringLiteral("--list"),  QStringLiteral("Home")};
    QCOMPARE(runProgram(app, toHome, Bus::Session).exitCode, 0);
    // Home is now the list shown, so its item waits in the window as shop's did before.
    QCOMPARE(bytesOf(home), QByteArray("#  rent\r\n"));
    // The switch wrote the list left.
    QCOMPARE(bytesOf(shop), QByteArray("#  bread\r\n#  milk\r\n"));
    END_WITH_SIGTERM(window);
    QCOMPARE(bytesOf(home), QByteArray("#  rent\r\n#  gas\r\n"));
}

int main(int argc, char *argv[])
{
    // The bus tests get a session bus of their own, which ends with them.
    runOnOwnBus(argc, argv);
    QCoreApplication app(argc, argv);
    // Needs only a QCoreApplication, as the windows belong to the processes the tests start. It
    // gives the event loop that QProcess, the timers and the bus connection work with.
    TestOutsideAdd test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_outsideadd.moc"
