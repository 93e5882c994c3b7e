#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/types.h>

/**
 * A home of the test's own for a child process: HOME, the XDG config, data and state homes
 * and a private runtime folder all lie in it, so that no child ever reads or writes the real
 * user's settings, trash, recovery copies or locks.
 */
class TestHome
{
public:
    TestHome();

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    /** XDG_RUNTIME_DIR, which only its owner may enter. */
    QString runtimePath() const;
    /** The system environment, with the home and the XDG folders here. */
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_dir;
};

enum class Bus { Session, None };

/**
 * The real program copied into a folder of its own, which is then its list folder, started
 * offscreen in a home of its own.
 */
class Installation
{
public:
    Installation();
    /** A second folder of the same user: the same home, so the same runtime folder. */
    struct SameHomeAs
    {
        const Installation &other;
    };
    explicit Installation(SameHomeAs same);
    Installation(const Installation &) = delete;
    Installation &operator=(const Installation &) = delete;

    QString path(const QString &fileName) const;
    const TestHome &home() const { return *m_home; }

    /** Bus::None gives it an address where no bus answers, so that none is launched. */
    QProcessEnvironment environment(Bus bus = Bus::Session) const;
    void start(QProcess &process, Bus bus = Bus::Session) const;

    /** Where the program keeps the lock of its folder. */
    QString lockPath() const;
    /** The process that holds the folder's lock, or 0. */
    qint64 lockOwner() const;
    /** Whether a copy serves this folder's window on this process's session bus. */
    bool onBus() const;

    QTemporaryDir dir;
    QString program;

private:
    explicit Installation(std::shared_ptr<TestHome> home);

    std::shared_ptr<TestHome> m_home;
};

// The program catches its signals before it takes the lock, so a lock of its own means a
// signal from now on is handled.
#define START_AND_WAIT_FOR_LOCK(installation, process, ...)                                        \
    do {                                                                                           \
        (installation).start(process __VA_OPT__(, ) __VA_ARGS__);                                  \
        QVERIFY((process).waitForStarted());                                                       \
        QTRY_COMPARE_WITH_TIMEOUT((installation).lockOwner(), (process).processId(), 30000);       \
    } while (false)

#define END_WITH_SIGTERM(process)                                                                  \
    do {                                                                                           \
        ::kill(pid_t((process).processId()), SIGTERM);                                             \
        QVERIFY((process).waitForFinished(30000));                                                 \
        QCOMPARE((process).exitStatus(), QProcess::NormalExit);                                    \
        QCOMPARE((process).exitCode(), 0);                                                         \
    } while (false)
