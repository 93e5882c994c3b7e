// Find in every list, and the desktop search that uses it, beside a bare read-and-search;
// the desktop search asked over the session bus as the shell asks it, beside its goal.

#include "search.h"

#include "lists/foldersearch.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <algorithm>

namespace bench {

namespace {

/** Lists of about `bytes` each, one line in a thousand holding the needle. */
void writeFolder(const QString &folder, int lists, qsizetype bytes)
{
    for (int i = 0; i < lists; ++i) {
        QByteArray text;
        text.reserve(bytes + 64);
        for (int line = 0; text.size() < bytes; ++line)
            text += line % 1000 == 999
                        ? "#  buy the NEEDLE for list " + QByteArray::number(i) + "\r\n"
                        : "#  an item of some length, number " + QByteArray::number(line) + "\r\n";
        QFile file(QDir(folder).filePath(QStringLiteral("list %1.mv3").arg(i)));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }
}

// The floor for both searches, and the count their results are checked against. It looks only at
// the *.mv3 files directly in the folder and skips one it can't open.
qsizetype bareSearch(const QString &folder, const QString &needle)
{
    qsizetype found = 0;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.mv3")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        // After a hit the search goes on one character further, so overlapping hits would count
        // too: "aa" is found twice in "aaa". "needle" can't overlap itself.
        for (qsizetype at = 0; (at = text.indexOf(needle, at, Qt::CaseInsensitive)) >= 0; ++at)
            ++found;
    }
    return found;
}

Row searchRow(const QString &figure, int lists, qsizetype bytes, int runs)
{
    QTemporaryDir folder;
    writeFolder(folder.path(), lists, bytes);
    const QString needle = QStringLiteral("needle");
    // Built once outside the lambda, so only run() is timed.
    const lists::FolderSearch search({needle});
    std::size_t found = 0;
    const double app = medianMs(runs, [&] { found = search.run(folder.path()).size(); });
    qsizetype bare = 0;
    const double floor = medianMs(runs, [&] { bare = bareSearch(folder.path(), needle); });
    // A needle line holds the needle once, so counting lines or occurrences comes to the same. A
    // difference is only warned of, and the row is still returned.
    if (qsizetype(found) != bare)
        qWarning("the searches found %zu and %lld", found, qint64(bare));
    return {QStringLiteral("find in every list"),
            figure,
            app,
            QStringLiteral("bare read and case-blind search"),
            floor,
            QStringLiteral("ms")};
}

// Makes the parent folders first; ProviderBus relies on that for services and config/Harvolt,
// which nothing else creates.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

/**
 * A session bus of its own whose search provider is the real program, started by the bus
 * on the first call as the desktop starts it, over a folder of lists.
 */
class ProviderBus
{
public:
    // The three files must be written before the daemon starts: it reads its configuration at the
    // start, and that names the folder holding the service file.
    explicit ProviderBus(const QString &home)
    {
        const QByteArray dir = home.toUtf8();
        writeFile(home + QStringLiteral("/services/") + busName + QStringLiteral(".service"),
                  "[D-BUS Service]\nName=" + busName.toUtf8()
                      + "\nExec=" MOLVANE_PROGRAM " --search-provider\n");
        writeFile(home + QStringLiteral("/session.conf"),
                  "<busconfig><include>/usr/share/dbus-1/session.conf</include><servicedir>" + dir
                      + "/services</servicedir></busconfig>\n");
        // Lies under the XDG_CONFIG_HOME set below. Its Folder must stay the one providerRows()
        // fills, lists under home.
        writeFile(home + QStringLiteral("/config/Harvolt/Molvane.conf"),
                  "[Molvane%203]\nFolder=" + dir + "/lists\nIdioma=1\n");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
        // The bus hands its own environment on to the services it starts, so these folders reach
        // the provider too.
        m_daemon.setProcessEnvironment(environment);
        // With --nofork the daemon stays the child that the destructor ends; --print-address=1
        // writes its address to standard output, where it is read below.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + home + QStringLiteral("/session.conf"),
                        QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        // On a timeout m_bus stays unconnected, which connected() tells the caller.
        if (!m_daemon.waitForStarted(10000) || !m_daemon.waitForReadyRead(10000))
            return;
        const QString address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        m_bus = QDBusConnection::connectToBus(address, QStringLiteral("molvane-bench-search"));
    }
    ~ProviderBus()
    {
        // The provider goes first, while the bus is still there to be asked for its process id.
        stopProvider();
        QDBusConnection::disconnectFromBus(QStringLiteral("molvane-bench-search"));
        m_daemon.terminate();
        m_daemon.waitForFinished(10000);
    }
    ProviderBus(const ProviderBus &) = delete;
    ProviderBus &operator=(const ProviderBus &) = delete;

    bool connected() const { return m_bus.isConnected(); }

    /** GetInitialResultSet, as the shell asks at the first word typed; the results found. */
    qsizetype initialResults(const QString &term)
    {
        // Waits up to 60 s for the answer. If no provider runs, the bus starts one and holds the
        // call until it is ready, so that start is part of the time. An error gives -1, kept apart
        // from 0 results.
        QDBusMessage call = QDBusMessage::createMethodCall(
            busName, QStringLiteral("/example/harvolt/molvane/SearchProvider"),
            QStringLiteral("org.gnome.Shell.SearchProvider2"),
            QStringLiteral("GetInitialResultSet"));
        call << QStringList{term};
        const QDBusReply<QStringList> reply = m_bus.call(call, QDBus::Block, 60000);
        return reply.isValid() ? reply.value().size() : -1;
    }

    /** Ends the provider, so that the next call starts it again. */
    void stopProvider()
    {
        // The reply is invalid when nobody owns the name, as before the first call; then there is
        // nothing to end.
        const QDBusReply<uint> pid = m_bus.interface()->servicePid(busName);
        if (!pid.isValid())
            return;
        ::kill(pid_t(pid.value()), SIGTERM);
        // Waits up to 10 s (1000 times 10 ms) for the name to be given up. Without this the next
        // call could reach the old provider while it is ending, instead of starting a new one.
        for (int i = 0; i < 1000 && m_bus.interface()->isServiceRegistered(busName); ++i)
            QThread::msleep(10);
    }

private:
    static inline const QString busName = QStringLiteral("example.harvolt.molvane.SearchProvider");
    QProcess m_daemon;
    // A placeholder that isn't connected, as QDBusConnection has no default constructor; the
    // constructor replaces it once the address is known.
    QDBusConnection m_bus{QString()};
};

/** The desktop's search over 1,000 lists, asked over the bus, beside its goal. */
QList<Row> providerRows(int runs)
{
    // Declared before bus and so removed after it, which keeps the folder in place while the
    // daemon and the provider run.
    QTemporaryDir home;
    const QString lists = home.filePath(QStringLiteral("lists"));
    QDir().mkpath(lists);
    writeFolder(lists, 1000, 10 * 1024);
    // Ten results, as a word typed into the desktop's search finds a few items.
    for (int i = 7; i < 1000; i += 100) {
        // Takes lists 7, 107 and so on to 907, ten in all. Their text ends in a line break, so the
        // appended item gets a line of its own, and as 10 KB lists hold no needle these are the
        // only ones.
        QFile file(QDir(lists).filePath(QStringLiteral("list %1.mv3").arg(i)));
        if (file.open(QIODevice::Append))
            file.write("#  buy the NEEDLE\r\n");
    }
    ProviderBus bus(home.path());
    if (!bus.connected()) {
        qWarning("no session bus of its own for the desktop search (dbus-daemon)");
        return {};
    }
    const QString term = QStringLiteral("needle");
    const qsizetype expected = bareSearch(lists, term);
    qsizetype found = 0;
    // Stopping the provider in prepare makes every timed call start it anew, and leaves the
    // stopping itself out of the time.
    const double started = medianMs(
        runs, [&] { found = bus.initialResults(term); }, [&] { bus.stopProvider(); });
    // An untimed call, so that a provider is up and has answered once before the runs that measure
    // it running.
    bus.initialResults(term);
    const double running = medianMs(runs, [&] { found = bus.initialResults(term); });
    // Only the count of the last run is left in found. A failed call there leaves -1, which can't
    // equal expected and so is warned of.
    if (found != expected)
        qWarning("the desktop search found %lld of %lld", qint64(found), qint64(expected));
    // The floor is a fixed 100, not a measurement, so the ratio reads as a share of the goal: 250
    // ms gives 2.50.
    const QString goal = QStringLiteral("100 ms (the goal)");
    return {{QStringLiteral("desktop search"),
             QStringLiteral("GetInitialResultSet, 1,000 lists of 10 KB, provider running"), running,
             goal, 100, QStringLiteral("ms")},
            {QStringLiteral("desktop search"),
             QStringLiteral("the same, provider started by the call"), started, goal, 100,
             QStringLiteral("ms")}};
}

} // namespace

QList<Row> searchFigures(const Runs &runs)
{
    const int n = std::max(3, 9 / runs.scale);
    // The first case opens many small files, about 10 MB in all; the second reads few large ones,
    // about 100 MB. Each row writes its own folder and removes it before the next begins.
    return {searchRow(QStringLiteral("1,000 lists of 10 KB"), 1000, 10 * 1024, n),
            searchRow(QStringLiteral("10 lists of 10 MB"), 10, 10 * 1024 * 1024, n)};
}

QList<Row> providerFigures(const Runs &runs)
{
    return providerRows(std::max(3, 9 / runs.scale));
}

} // namespace bench
