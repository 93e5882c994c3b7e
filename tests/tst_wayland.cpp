// The real program on a Wayland desktop: weston with its headless backend, and Qt's Wayland
// plugin. A Wayland client is never told where its window is, so the place stored by an X11
// run must survive; the list is still written when the session ends it.

#include "support/files.h"
#include "support/installation.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace {

/**
 * A compositor of our own, in a test home and on a socket of its own in its runtime folder.
 * It and the helper clients it starts form one process group, which is ended as a whole.
 */
class Compositor
{
public:
    Compositor(const QString &weston, const TestHome &home)
        : runtime(home.runtimePath())
    {
        socket = QStringLiteral("molvane-test-%1").arg(QCoreApplication::applicationPid());
        QProcessEnvironment env = home.environment();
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

    bool listening() const { return QFileInfo::exists(QDir(runtime).filePath(socket)); }

    QString runtime;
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

    // The program in a folder of its own, which is then its list folder, with a home of its
    // own and the settings an X11 run left there.
    Installation app;
    Compositor compositor(weston, app.home());
    QVERIFY2(compositor.process.waitForStarted(10000),
             qPrintable(compositor.process.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(
        compositor.listening() || compositor.process.state() == QProcess::NotRunning, 30000);
    QVERIFY2(compositor.listening(), compositor.process.readAll().constData());

    const QString list = app.path(QStringLiteral("Molvane3.mv3"));
    // A first run: the default list has no file until the ending writes it.
    const QString settingsFile = app.home().filePath(QStringLiteral("config/Harvolt/Molvane.conf"));
    QVERIFY(QDir().mkpath(QFileInfo(settingsFile).path()));
    {
        QFile file(settingsFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Molvane%203]\nIdioma=2\nLeft=-3000\nTop=2250.5\n");
    }

    QProcessEnvironment env = app.environment();
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), compositor.socket);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // The client's side of the protocol, on standard error: it shows when the window is up.
    env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    env.remove(QStringLiteral("DISPLAY"));
    QProcess molvane;
    molvane.setProcessEnvironment(env);
    molvane.start(app.program, {});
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

    QVERIFY(!QFile::exists(list)); // only looked at
    QSettings settings(settingsFile, QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("Molvane 3/Top")).toString(), QStringLiteral("2250.5"));
    QCOMPARE(settings.value(QStringLiteral("Molvane 3/Left")).toString(), QStringLiteral("-3000"));
    QCOMPARE(settings.value(QStringLiteral("Molvane 3/Idioma")).toString(), QStringLiteral("2"));
}

QTEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
