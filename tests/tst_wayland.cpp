// The real program on a Wayland desktop: weston with its headless backend, and Qt's Wayland
// plugin. A Wayland client is never told where its window is, so the place stored by an X11
// run must survive; the list is still written when the session ends it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

/**
 * A compositor of our own, on a socket and runtime folder of its own. It and the helper
 * clients it starts form one process group, which is ended as a whole.
 */
class Compositor
{
public:
    explicit Compositor(const QString &weston)
    {
        // Wayland refuses a runtime folder that others can read.
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        socket = QStringLiteral("molvane-test-%1").arg(QCoreApplication::applicationPid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("DISPLAY"));
        process.setProcessEnvironment(env);
        process.setChildProcessModifier([] { ::setsid(); });
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(weston, {QStringLiteral("--backend=headless-backend.so"),
                               QStringLiteral("--socket=") + socket, QStringLiteral("--no-config"),
                               QStringLiteral("--idle-time=0")});
    }

    ~Compositor()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        const pid_t group = pid_t(process.processId());
        ::kill(-group, SIGTERM);
        if (!process.waitForFinished(10000)) {
            ::kill(-group, SIGKILL);
            process.waitForFinished(10000);
        }
    }

    bool listening() const { return QFileInfo::exists(runtime.filePath(socket)); }

    QTemporaryDir runtime;
    QProcess process;
    QString socket;
};

} // namespace

class TestWayland : public QObject
{
    Q_OBJECT

private slots:
    void runKeepsStoredPlace();
};

void TestWayland::runKeepsStoredPlace()
{
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    if (weston.isEmpty())
        QSKIP("weston is not installed (Debian package weston)");

    Compositor compositor(weston);
    QVERIFY2(compositor.process.waitForStarted(10000),
             qPrintable(compositor.process.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(
        compositor.listening() || compositor.process.state() == QProcess::NotRunning, 30000);
    QVERIFY2(compositor.listening(), compositor.process.readAll().constData());

    // The program in a folder of its own, which is then its list folder, with a home of its
    // own and the settings an X11 run left there.
    QTemporaryDir dir;
    QTemporaryDir home;
    const QString program = dir.filePath(QStringLiteral("molvane"));
    QVERIFY(QFile::copy(QStringLiteral(MOLVANE_BINARY), program));
    const QString list = dir.filePath(QStringLiteral("Molvane3.mv3"));
    // A first run: the default list has no file until the ending writes it.
    const QString settingsFile = home.filePath(QStringLiteral("config/Harvolt/Molvane.conf"));
    QVERIFY(QDir().mkpath(QFileInfo(settingsFile).path()));
    {
        QFile file(settingsFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Molvane%203]\nIdioma=2\nLeft=-3000\nTop=2250.5\n");
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), compositor.runtime.path());
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), compositor.socket);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // The client's side of the protocol, on standard error: it shows when the window is up.
    env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    env.remove(QStringLiteral("DISPLAY"));
    QProcess molvane;
    molvane.setProcessEnvironment(env);
    molvane.start(program, {});
    QVERIFY(molvane.waitForStarted(10000));

    // Up once the compositor has configured the window and the program has attached its
    // first picture of it.
    QByteArray trace;
    const auto shown = [&] {
        trace += molvane.readAllStandardError();
        const qsizetype configured = trace.indexOf("ack_configure(");
        return configured >= 0 && trace.indexOf(".attach(", configured) > configured;
    };
    QTRY_VERIFY_WITH_TIMEOUT(shown() || molvane.state() == QProcess::NotRunning, 30000);
    QVERIFY2(shown(), trace.constData());
    // The desktop names the window, and finds its menu entry and icon, by these.
    QVERIFY2(trace.contains("set_title(\"Molvane\")"), trace.constData());
    QVERIFY2(trace.contains("set_app_id(\"example.harvolt.molvane\")"), trace.constData());

    ::kill(pid_t(molvane.processId()), SIGTERM);
    QVERIFY(molvane.waitForFinished(30000));
    trace += molvane.readAllStandardError();
    QCOMPARE(molvane.exitStatus(), QProcess::NormalExit);
    QCOMPARE(molvane.exitCode(), 0);
    QVERIFY2(!trace.contains("wl_display@1.error("), trace.constData());

    QCOMPARE(bytesOf(list), QByteArray("\r\n"));
    QSettings settings(settingsFile, QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("Molvane 3/Top")).toString(), QStringLiteral("2250.5"));
    QCOMPARE(settings.value(QStringLiteral("Molvane 3/Left")).toString(), QStringLiteral("-3000"));
    QCOMPARE(settings.value(QStringLiteral("Molvane 3/Idioma")).toString(), QStringLiteral("2"));
}

QTEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
