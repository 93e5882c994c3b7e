#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QTest>

/** An X server of the test's own (Xvfb), on a display it chooses, ended with the test. */
class TestXServer
{
public:
    TestXServer()
    {
        m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    }
    ~TestXServer()
    {
        m_xvfb.terminate();
        m_xvfb.waitForFinished(10000);
    }
    TestXServer(const TestXServer &) = delete;
    TestXServer &operator=(const TestXServer &) = delete;

    /** False where Xvfb is missing. */
    bool started() { return m_xvfb.waitForStarted(); }
    /** The display, once the server listens there; empty if it never does. */
    QString display()
    {
        const QDeadlineTimer deadline(30000);
        while (!m_xvfb.canReadLine() && !deadline.hasExpired())
            m_xvfb.waitForReadyRead(int(deadline.remainingTime()));
        return m_xvfb.canReadLine() ? u':' + QString::fromLatin1(m_xvfb.readLine().trimmed())
                                    : QString();
    }

private:
    QProcess m_xvfb;
};

// A server of the test's own and its display, or the test skipped where Xvfb is missing.
#define START_TEST_X_SERVER(server, display)                                                       \
    TestXServer server;                                                                            \
    if (!(server).started())                                                                       \
        QSKIP("Xvfb is missing (package xvfb)");                                                   \
    const QString display = (server).display();                                                    \
    QVERIFY(!(display).isEmpty())
