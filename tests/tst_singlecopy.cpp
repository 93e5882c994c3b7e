// One copy of the real program per list folder: a later start raises the first over the
// session bus, or says the folder is open where there is no bus; the lock lives in the
// runtime directory and never in the folder.

#include "app/singleinstance.h"
#include "platform/windowplace.h"
#include "support/files.h"
#include "support/installation.h"
#include "support/nobody.h"
#include "support/ownbus.h"
#include "support/run.h"
#include "support/xserver.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <csignal>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using platform::SingleInstance;

const QString defaultList = QStringLiteral("Molvane3.mv3");

#define REQUIRE_OWN_BUS()                                                                          \
    do {                                                                                           \
        if (!haveOwnBus())                                                                         \
            QSKIP("dbus-run-session is missing (package dbus-daemon): no session bus to test on"); \
    } while (false)

} // namespace

Q_DECLARE_METATYPE(Bus)

class TestSingleCopy : public QObject
{
    Q_OBJECT

private slots:
    void secondStartRaisesFirst();
    void raisedWindowComesBackFromMinimized();
    void withoutBusSecondSaysOpenElsewhere();
    void killedCopyLeavesLockToNext();
    void lockReadsAsQLockFiles();
    void lockNamingNoProcess_data();
    void lockNamingNoProcess();
    void foreignLockInFolderIgnored_data();
    void foreignLockInFolderIgnored();
    void twoFoldersTwoCopies_data();
    void twoFoldersTwoCopies();
    void otherUserCannotPlantTheLock();
    void bindMountIsTheSameFolder();
    void linkToTheFolderIsTheSameFolder();
    void noBusAddressLaunchesNoBus();
};

void TestSingleCopy::secondStartRaisesFirst()
{
    REQUIRE_OWN_BUS();
    Installation app;
    writeBytes(app.path(defaultList), "#  first\r\n");
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Started at once, as by a double click: the first may still be building its window.
    START_AND_WAIT_FOR_LOCK(app, first, Bus::Session);
    QProcess second;
    app.start(second, Bus::Session);
    QVERIFY(second.waitForStarted());
    // It ends by itself only when the first copy says its window came to the front;
    // otherwise it would wait on its message.
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(!second.readAllStandardError().contains("already open"), "it said so");
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(app.lockOwner(), first.processId());

    END_WITH_SIGTERM(first);
    QCOMPARE(bytesOf(app.path(defaultList)), QByteArray("#  first\r\n"));
    QVERIFY(!QFile::exists(app.lockPath()));
    QVERIFY(!app.onBus());
}

void TestSingleCopy::raisedWindowComesBackFromMinimized()
{
    REQUIRE_OWN_BUS();
    Installation app;
    writeBytes(app.path(defaultList), "#  first\r\n");
    // This process is the first copy, with its window minimized, its lock beside the second's.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", runtime); });
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(app.home().runtimePath()));
    SingleInstance first(app.dir.path());
    QVERIFY(first.isFirst());
    QWidget window;
    window.showMinimized();
    first.serve(&window);
    QVERIFY(window.isMinimized());
    QVERIFY(app.onBus());

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(second, Bus::Session);
    QVERIFY(second.waitForStarted());
    // The event loop must run here to answer.
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 30000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
    // Had it opened a window of its own, its close would have written its list.
    QCOMPARE(bytesOf(app.path(defaultList)), QByteArray("#  first\r\n"));
    QCOMPARE(app.lockOwner(), QCoreApplication::applicationPid());
}

void TestSingleCopy::withoutBusSecondSaysOpenElsewhere()
{
    Installation app;
    writeBytes(app.path(defaultList), "#  first\r\n");
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    START_AND_WAIT_FOR_LOCK(app, first, Bus::None);

    QProcess second;
    app.start(second, Bus::None);
    QVERIFY(second.waitForStarted());
    // Said, and ended at once: no box waits for someone to answer it.
    const Run result = finishRun(second, 30000);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err,
             QByteArray("Molvane is already open.\nO Molvane j\xc3\xa1 est\xc3\xa1 aberto.\n"));

    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(app.lockOwner(), first.processId());
    END_WITH_SIGTERM(first);
    QCOMPARE(bytesOf(app.path(defaultList)), QByteArray("#  first\r\n"));
}

void TestSingleCopy::killedCopyLeavesLockToNext()
{
    Installation app;
    QProcess killed;
    killed.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    START_AND_WAIT_FOR_LOCK(app, killed, Bus::None);
    ::kill(pid_t(killed.processId()), SIGKILL);
    QVERIFY(killed.waitForFinished(30000));
    QVERIFY(QFile::exists(app.lockPath()));

    QProcess next;
    next.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    START_AND_WAIT_FOR_LOCK(app, next, Bus::None);
    QCOMPARE(next.state(), QProcess::Running);
    END_WITH_SIGTERM(next);
    // It opened the folder as its own, and made no default list nobody put anything in.
    QVERIFY(!QFile::exists(app.path(defaultList)));
}

void TestSingleCopy::lockReadsAsQLockFiles()
{
    // The guard makes its lock itself: a copy that takes locks with QLockFile (an earlier
    // version still open) must find it held, not stale, and the guard find that copy's.
    QTemporaryDir folder;
    const QString path = SingleInstance::lockFilePath(folder.path());
    {
        SingleInstance guard(folder.path());
        QVERIFY(guard.isFirst());
        QLockFile other(path);
        other.setStaleLockTime(0);
        QVERIFY(!other.tryLock(0));
        QCOMPARE(other.error(), QLockFile::LockFailedError);
        qint64 pid = 0;
        QString host;
        QString application;
        QVERIFY(other.getLockInfo(&pid, &host, &application));
        QCOMPARE(pid, QCoreApplication::applicationPid());
        QCOMPARE(host, QSysInfo::machineHostName());
        QCOMPARE(application, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    }
    QVERIFY(!QFile::exists(path));
    QLockFile other(path);
    QVERIFY(other.tryLock(0));
    const SingleInstance later(folder.path());
    QVERIFY(!later.isFirst());
    other.unlock();
    QVERIFY(SingleInstance(folder.path()).isFirst());
}

void TestSingleCopy::lockNamingNoProcess_data()
{
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("held"); // flocked, as a copy holds its lock
    QTest::addColumn<bool>("first");
    // The lock is never synced: a power cut may leave its name with none of its bytes.
    QTest::newRow("left by a power cut") << 60 << false << true;
    QTest::newRow("a copy about to write it") << 0 << false << false;
    QTest::newRow("held by a running copy") << 60 << true << false;
}

void TestSingleCopy::lockNamingNoProcess()
{
    QFETCH(int, ageSeconds);
    QFETCH(bool, held);
    QFETCH(bool, first);
    QTemporaryDir folder;
    const QString path = SingleInstance::lockFilePath(folder.path());
    const auto removeLock = qScopeGuard([&] { QFile::remove(path); });
    QFile lock(path);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                             QFileDevice::FileModificationTime));
    if (held)
        QCOMPARE(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);
    const SingleInstance guard(folder.path());
    QCOMPARE(guard.isFirst(), first);
    if (first) {
        qint64 pid = 0;
        QVERIFY(QLockFile(path).getLockInfo(&pid, nullptr, nullptr));
        QCOMPARE(pid, QCoreApplication::applicationPid());
    }
}

void TestSingleCopy::foreignLockInFolderIgnored_data()
{
    QTest::addColumn<bool>("heldHere");
    QTest::newRow("synced from another machine") << false;
    QTest::newRow("held by a running process here") << true;
}

void TestSingleCopy::foreignLockInFolderIgnored()
{
    QFETCH(bool, heldHere);
    Installation app;
    const QString folderLock = app.path(QStringLiteral(".molvane.lock"));
    QLockFile holder(folderLock);
    if (heldHere)
        QVERIFY(holder.tryLock(0));
    else
        writeBytes(folderLock, "4242\nmolvane\nlaptop\n");
    const QByteArray before = bytesOf(folderLock);
    const QDateTime modified = QFileInfo(folderLock).lastModified();

    QProcess molvane;
    molvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    START_AND_WAIT_FOR_LOCK(app, molvane, Bus::None);
    QCOMPARE(molvane.state(), QProcess::Running);
    END_WITH_SIGTERM(molvane);

    QCOMPARE(bytesOf(folderLock), before);
    QCOMPARE(QFileInfo(folderLock).lastModified(), modified);
    QVERIFY(!QFile::exists(app.path(defaultList)));
}

void TestSingleCopy::twoFoldersTwoCopies_data()
{
    QTest::addColumn<Bus>("bus");
    QTest::newRow("session bus") << Bus::Session;
    QTest::newRow("no bus") << Bus::None;
}

void TestSingleCopy::twoFoldersTwoCopies()
{
    QFETCH(Bus, bus);
    if (bus == Bus::Session)
        REQUIRE_OWN_BUS();
    Installation one;
    Installation other(Installation::SameHomeAs{one});
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    START_AND_WAIT_FOR_LOCK(one, first, bus);
    if (bus == Bus::Session)
        QTRY_VERIFY_WITH_TIMEOUT(one.onBus(), 30000);

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    START_AND_WAIT_FOR_LOCK(other, second, bus);
    if (bus == Bus::Session)
        QTRY_VERIFY_WITH_TIMEOUT(other.onBus(), 30000);
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(second.state(), QProcess::Running);
    QVERIFY(one.lockPath() != other.lockPath());
    // Each sees the other's window, so the later one opens below it; none counts its own.
    QCOMPARE(platform::windowsOpenBeside(one.lockPath()), 1);
    QCOMPARE(platform::windowsOpenBeside(other.lockPath()), 1);

    END_WITH_SIGTERM(second);
    QCOMPARE(platform::windowsOpenBeside(other.lockPath()), 1);
    QCOMPARE(platform::windowsOpenBeside(one.lockPath()), 0);
    END_WITH_SIGTERM(first);
    QCOMPARE(platform::windowsOpenBeside(other.lockPath()), 0);
}

void TestSingleCopy::otherUserCannotPlantTheLock()
{
    if (::geteuid() != 0)
        QSKIP("Only root can start a copy as another user here.");
    Installation app;
    // A shared folder, and a shared temporary folder where the other user made the victim's
    // usual runtime folder first.
    QVERIFY(::chmod(QFile::encodeName(app.dir.path()).constData(), 01777) == 0);
    QTemporaryDir shared;
    QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
    const QString planted = QDir(shared.path()).filePath(QStringLiteral("runtime-root"));
    QVERIFY(QDir().mkdir(planted));
    QVERIFY(::chown(QFile::encodeName(planted).constData(), 65534, 65534) == 0);
    QTemporaryDir otherHome;
    QVERIFY(::chown(QFile::encodeName(otherHome.path()).constData(), 65534, 65534) == 0);

    // The other user's copy, its runtime folder pointed at the shared one.
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment otherEnvironment = app.environment(Bus::None);
    otherEnvironment.insert(QStringLiteral("HOME"), otherHome.path());
    otherEnvironment.insert(QStringLiteral("XDG_STATE_HOME"),
                            otherHome.filePath(QStringLiteral("state")));
    otherEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                            otherHome.filePath(QStringLiteral("config")));
    otherEnvironment.insert(QStringLiteral("XDG_DATA_HOME"),
                            otherHome.filePath(QStringLiteral("data")));
    otherEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), shared.path());
    otherEnvironment.insert(QStringLiteral("TMPDIR"), shared.path());
    other.setProcessEnvironment(otherEnvironment);
    other.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                 QStringLiteral("--clear-groups"), QStringLiteral("--"), app.program});
    QVERIFY(other.waitForStarted());
    const QString lockName = SingleInstance::lockFileName(app.dir.path());
    const QString otherLock
        = QDir(otherHome.filePath(QStringLiteral("state/Harvolt/Molvane/locks")))
              .filePath(lockName);
    QTRY_VERIFY_WITH_TIMEOUT(
        QFile::exists(otherLock) || QFile::exists(QDir(shared.path()).filePath(lockName)), 30000);

    // The victim, with no runtime folder of its own: its lock is in its own state folder.
    QProcess victim;
    victim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment victimEnvironment = app.environment(Bus::None);
    victimEnvironment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    victimEnvironment.insert(QStringLiteral("TMPDIR"), shared.path());
    victim.setProcessEnvironment(victimEnvironment);
    victim.start(app.program, {});
    QVERIFY(victim.waitForStarted());
    const QString locks = app.home().filePath(QStringLiteral("state/Harvolt/Molvane/locks"));
    QLockFile victimLock(QDir(locks).filePath(lockName));
    qint64 pid = 0;
    QString host;
    QString name;
    QTRY_VERIFY_WITH_TIMEOUT(
        victimLock.getLockInfo(&pid, &host, &name) && pid == victim.processId(), 30000);
    QCOMPARE(QFileInfo(locks).permissions() & 0x0077, QFileDevice::Permissions());
    QCOMPARE(victim.state(), QProcess::Running);
    END_WITH_SIGTERM(victim);
    ::kill(pid_t(other.processId()), SIGTERM);
    QVERIFY(other.waitForFinished(30000));
    QVERIFY(!QFile::exists(QDir(shared.path()).filePath(lockName)));
}

void TestSingleCopy::bindMountIsTheSameFolder()
{
    Installation app;
    writeBytes(app.path(defaultList), "#  first\r\n");
    QTemporaryDir elsewhere;
    // The window on the folder, then `--add` through a bind mount of it: the same copy, which
    // without a bus cannot take the item and says so.
    const QString script = QStringLiteral(
        "mount --bind \"$1\" \"$2\" || exit 99\n"
        "\"$3\" --lists \"$1\" & window=$!\n"
        "i=0; until ls \"$XDG_RUNTIME_DIR\"/molvane-*.lock >/dev/null 2>&1 || [ $i -gt 300 ]; do\n"
        "  sleep 0.1; i=$((i+1)); done\n"
        "\"$3\" --lists \"$2\" --add milk; code=$?\n"
        "kill -TERM $window; wait $window; exit $code\n");
    QProcess shell;
    shell.setProcessEnvironment(app.environment(Bus::None));
    shell.start(QStringLiteral("unshare"),
                {QStringLiteral("--map-root-user"), QStringLiteral("--mount"), QStringLiteral("sh"),
                 QStringLiteral("-c"), script, QStringLiteral("sh"), app.dir.path(),
                 elsewhere.path(), app.program});
    QVERIFY(shell.waitForFinished(60000));
    if (shell.exitCode() == 99 || shell.exitStatus() != QProcess::NormalExit)
        QSKIP("This machine gives no user and mount namespaces, so no bind mount.");
    const QByteArray said = shell.readAllStandardError();
    QCOMPARE(shell.exitCode(), 1);
    QVERIFY2(said.contains("molvane: the window open on this folder does not answer"),
             said.constData());
    QCOMPARE(bytesOf(app.path(defaultList)), QByteArray("#  first\r\n"));
}

void TestSingleCopy::linkToTheFolderIsTheSameFolder()
{
    // As a user with no rights but over their own files: nobody, where the test runs as root.
    QTemporaryDir base;
    const QString runtime = base.filePath(QStringLiteral("runtime"));
    const QString folder = base.filePath(QStringLiteral("lists"));
    const QString other = base.filePath(QStringLiteral("other"));
    const QString link = base.filePath(QStringLiteral("link"));
    for (const QString &made : {runtime, folder, other})
        QVERIFY(QDir().mkdir(made));
    QVERIFY(QFile::link(folder, link));
    QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        for (const QString &made : {base.path(), runtime, folder, other, link})
            QVERIFY(::lchown(QFile::encodeName(made).constData(), 65534, 65534) == 0);
    }
    auto work = [&] {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        const SingleInstance first(folder);
        const SingleInstance throughLink(link);
        const SingleInstance another(other);
        return first.isFirst() && !throughLink.isFirst() && another.isFirst()
               && SingleInstance::lockFileName(link) == SingleInstance::lockFileName(folder);
    };
    if (asRoot) {
        QVERIFY(asNobody(work));
    } else {
        const QByteArray was = qgetenv("XDG_RUNTIME_DIR");
        const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", was); });
        QVERIFY(work());
    }
}

void TestSingleCopy::noBusAddressLaunchesNoBus()
{
    // The D-Bus library launches a bus for an X11 display where no address is set, and that
    // bus outlives the program: a display of the test's own shows whether it did.
    START_TEST_X_SERVER(xvfb, display);

    Installation app;
    QProcessEnvironment environment = app.environment(Bus::Session);
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess molvane;
    molvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    molvane.setProcessEnvironment(environment);
    molvane.start(app.program, {});
    QVERIFY(molvane.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(app.lockOwner(), molvane.processId(), 30000);
    // The window is on the bus, if at all, right after it took the lock.
    QTest::qWait(1500);
    END_WITH_SIGTERM(molvane);
    // What a launched bus leaves for the display, with the bus's process.
    const QDir launched(app.home().filePath(QStringLiteral(".dbus/session-bus")));
    const QStringList left = launched.entryList(QDir::Files);
    for (const QString &name : left) {
        QFile file(launched.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : file.readAll().split('\n')) {
                if (line.startsWith("DBUS_SESSION_BUS_PID="))
                    ::kill(pid_t(line.mid(21).toLongLong()), SIGTERM);
            }
        }
    }
    QVERIFY2(left.isEmpty(), "a session bus was launched and left running");
}

int main(int argc, char *argv[])
{
    // The bus tests get a session bus of their own, which ends with them.
    runOnOwnBus(argc, argv);
    QApplication app(argc, argv);
    TestSingleCopy test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singlecopy.moc"
