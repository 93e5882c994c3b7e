// The program as a user starts it: `molvane` itself, which loads its window's module, under
// an X server, with a session bus and without one. Its peak memory, and its wakeups thread by
// thread once the start has settled, each beside the design window started alongside it.

#include "figures.h"
#include "windows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <list>

namespace bench {

namespace {

// Past the caret's ten seconds of blinking, and past the end of the threads Qt's pool started
// for the start's pictures, which end after 30 s unused (the design window's as much).
constexpr int settleSeconds = 35;
// The clock turns once a minute: a shorter watch could not tell once from twice.
constexpr int watchSeconds = 60;

/** A session bus of the benchmark's own, at $XDG_RUNTIME_DIR/bus, while this lives. */
class SessionBus
{
public:
    explicit SessionBus(const QString &runtimeDir)
        : m_address(QStringLiteral("unix:path=") + QDir(runtimeDir).filePath(QStringLiteral("bus")))
    {
        m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1"),
                        QStringLiteral("--address=") + m_address});
        if (!m_daemon.waitForReadyRead(10000))
            m_address.clear();
    }
    ~SessionBus()
    {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    /** Empty where the daemon did not start. */
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

/** Each thread's voluntary context switches (each a wakeup), by thread id, with its name. */
struct Threads
{
    QMap<QString, std::pair<QString, qint64>> byId;
};

Threads threadsOf(qint64 pid)
{
    Threads threads;
    const QString proc = QStringLiteral("/proc/%1/task/").arg(pid);
    for (const QString &task : QDir(proc).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(proc + task + QStringLiteral("/comm"));
        QFile status(proc + task + QStringLiteral("/status"));
        if (!comm.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
            continue;
        const QString name = QString::fromUtf8(comm.readAll().trimmed());
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                threads.byId.insert(task, {name, line.mid(24).trimmed().toLongLong()});
        }
    }
    return threads;
}

/**
 * The wakeups between two looks, by thread name (the first thread named "main"): a thread
 * there at both counts its switches between, one that ended meanwhile once (its end), one that
 * began meanwhile all of its own.
 */
QMap<QString, qint64> wakeupsBetween(const Threads &before, const Threads &after, qint64 pid)
{
    const QString mainThread = QString::number(pid);
    const auto named = [&](const QString &id, const QString &name) {
        return id == mainThread ? QStringLiteral("main") : name;
    };
    QMap<QString, qint64> wakeups;
    for (auto it = after.byId.begin(); it != after.byId.end(); ++it) {
        const auto earlier = before.byId.constFind(it.key());
        const qint64 from = earlier == before.byId.end() ? 0 : earlier->second;
        wakeups[named(it.key(), it->first)] += it->second - from;
    }
    for (auto it = before.byId.begin(); it != before.byId.end(); ++it) {
        if (!after.byId.contains(it.key()))
            wakeups[named(it.key(), it->first) + QStringLiteral(" (ended)")] += 1;
    }
    return wakeups;
}

/** One started window, with the folders of its own a user's session would give it. */
struct Started
{
    QTemporaryDir home;
    QProcess process;
    Threads settled;
    qint64 peak = 0;

    Started(const QString &program, const QStringList &arguments, const QByteArray &display,
            const QString &busAddress)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        for (const char *folder : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
            environment.insert(QLatin1String(folder), home.filePath(QLatin1String(folder)));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        // A runtime folder with no bus in it, where there is to be none.
        QString runtime = home.filePath(QStringLiteral("runtime"));
        if (!busAddress.isEmpty()) {
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
            runtime = busAddress.mid(qsizetype(qstrlen("unix:path="))).section(u'/', 0, -2);
        }
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program, arguments);
        if (!process.waitForStarted(10000))
            qFatal("%s did not start", qPrintable(program));
    }
    ~Started()
    {
        process.kill();
        process.waitForFinished(10000);
    }
};

} // namespace

QList<Row> userStartFigures()
{
    const QTemporaryDir folder;
    const QString emptyDir = folder.path();
    XServer server;
    if (!server.start("the program as a user starts it"))
        return {};
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        std::fprintf(stderr, "skipped: a session bus needs dbus-daemon (package dbus)\n");
    QTemporaryDir busRuntime;
    QFile::setPermissions(busRuntime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const SessionBus bus(busRuntime.path());

    struct Case
    {
        QString what;
        QString busAddress;
    };
    QList<Case> cases{{QStringLiteral("no session bus"), {}}};
    if (!bus.address().isEmpty())
        cases.append({QStringLiteral("a session bus"), bus.address()});

    // All at once, each alone in its folders: a wakeup is counted, not timed.
    std::list<Started> apps;
    std::list<Started> designs;
    for (const Case &c : cases) {
        apps.emplace_back(QStringLiteral(MOLVANE_PROGRAM),
                          QStringList{QStringLiteral("--lists"), emptyDir}, server.display(),
                          c.busAddress);
        designs.emplace_back(
            QCoreApplication::applicationFilePath(),
            QStringList{QStringLiteral("--idle"), QStringLiteral("design"), emptyDir},
            server.display(), c.busAddress);
    }
    QThread::sleep(settleSeconds);
    for (std::list<Started> *started : {&apps, &designs}) {
        for (Started &s : *started) {
            s.peak = peakRssKb(s.process.processId());
            s.settled = threadsOf(s.process.processId());
        }
    }
    QThread::sleep(watchSeconds);

    QList<Row> rows;
    auto app = apps.begin();
    auto design = designs.begin();
    for (const Case &c : cases) {
        const QString group
            = QStringLiteral("molvane as a user starts it, empty folder, X11, ") + c.what;
        const QMap<QString, qint64> appWakeups = wakeupsBetween(
            app->settled, threadsOf(app->process.processId()), app->process.processId());
        const QMap<QString, qint64> designWakeups = wakeupsBetween(
            design->settled, threadsOf(design->process.processId()), design->process.processId());
        const auto total = [](const QMap<QString, qint64> &wakeups) {
            qint64 sum = 0;
            for (const qint64 n : wakeups)
                sum += n;
            return double(sum);
        };
        rows.append({group, QStringLiteral("peak RSS once settled"), double(app->peak) / 1024,
                     QStringLiteral("design window, same folder"), double(design->peak) / 1024,
                     QStringLiteral("MB")});
        const QString watch = QStringLiteral("wakeups in %1 s, %2 s after the start")
                                  .arg(watchSeconds)
                                  .arg(settleSeconds);
        rows.append({group, watch, total(appWakeups),
                     QStringLiteral("2 a minute (the goal: the clock)"), 2.0 * watchSeconds / 60,
                     QString()});
        rows.append({group, watch, total(appWakeups), QStringLiteral("design window"),
                     total(designWakeups), QString()});
        QStringList names = appWakeups.keys() + designWakeups.keys();
        names.removeDuplicates();
        for (const QString &name : std::as_const(names)) {
            rows.append({group, QStringLiteral("  thread ") + name, double(appWakeups.value(name)),
                         QStringLiteral("design window, thread ") + name,
                         double(designWakeups.value(name)), QString()});
        }
        ++app;
        ++design;
    }
    return rows;
}

} // namespace bench
