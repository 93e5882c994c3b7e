// The window's pixels go to an X server over the connection, never through memory shared with
// it, whose next paint waits on the server; and programs the window starts later inherit
// nothing of that choice.

#include "platform/unsharedpixels.h"
#include "support/installation.h"
#include "support/xserver.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <optional>

class TestUnsharedPixels : public QObject
{
    Q_OBJECT

private slots:
    void choiceLastsWhileTheConnectionIsMade_data();
    void choiceLastsWhileTheConnectionIsMade();
    void windowSharesNoMemoryWithTheServer();
};

void TestUnsharedPixels::choiceLastsWhileTheConnectionIsMade_data()
{
    QTest::addColumn<std::optional<QByteArray>>("users");
    QTest::addColumn<QByteArray>("meanwhile");
    QTest::newRow("none of the user's") << std::optional<QByteArray>() << QByteArray("1");
    // Qt reads any value as "no shared memory"; the user's is given back as it was.
    QTest::newRow("the user's own") << std::optional<QByteArray>("0") << QByteArray("0");
}

void TestUnsharedPixels::choiceLastsWhileTheConnectionIsMade()
{
    QFETCH(std::optional<QByteArray>, users);
    QFETCH(QByteArray, meanwhile);
    const char *name = "QT_XCB_NO_MITSHM";
    const auto restore = qScopeGuard([&] { qunsetenv(name); });
    if (users)
        qputenv(name, *users);
    else
        qunsetenv(name);
    {
        const platform::UnsharedPixels pixels;
        QVERIFY(qEnvironmentVariableIsSet(name));
        QCOMPARE(qgetenv(name), meanwhile);
    }
    QCOMPARE(qEnvironmentVariableIsSet(name), users.has_value());
    if (users)
        QCOMPARE(qgetenv(name), *users);
}

void TestUnsharedPixels::windowSharesNoMemoryWithTheServer()
{
    START_TEST_X_SERVER(xvfb, display);

    Installation app;
    QProcessEnvironment environment = app.environment(Bus::None);
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("QT_XCB_NO_MITSHM"));
    QProcess molvane;
    molvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    molvane.setProcessEnvironment(environment);
    molvane.start(app.program, {});
    QVERIFY(molvane.waitForStarted());
    const auto windowShown = [&] {
        QProcess info;
        info.start(QStringLiteral("xwininfo"),
                   {QStringLiteral("-display"), display, QStringLiteral("-root"),
                    QStringLiteral("-children")});
        return info.waitForFinished(30000) && info.readAll().contains("Molvane");
    };
    QTRY_VERIFY_WITH_TIMEOUT(windowShown(), 60000);
    // Painted by now: Qt's shared pixels would be memory mapped shared and writable.
    QTest::qWait(500);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(molvane.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    for (const QByteArray &line : maps.readAll().split('\n'))
        QVERIFY2(!line.contains(" rw-s "), line.constData());
    END_WITH_SIGTERM(molvane);
}

QTEST_GUILESS_MAIN(TestUnsharedPixels)
#include "tst_unsharedpixels.moc"
