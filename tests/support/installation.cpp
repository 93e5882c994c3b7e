/*
 * Sets up child runs of the real program: a temporary home that reaches the child through its
 * environment, and a copy of the binary in a folder of its own. A test starts the copy, then looks
 * from outside at the lock file and the session bus to learn whether it is running. Both are
 * looked up by names derived from the folder's path, so the program has to derive them from the
 * same path.
 */
#include "support/installation.h"

#include "app/singleinstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <utility>

TestHome::TestHome()
{
    for (const QString &name : {QStringLiteral("config"), QStringLiteral("data"),
                                QStringLiteral("state"), QStringLiteral("runtime")})
        QDir(m_dir.path()).mkdir(name);
    // Set after mkdir(), whose mode depends on the umask: a runtime folder must be open to its
    // owner only.
    QFile::setPermissions(runtimePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString TestHome::runtimePath() const
{
    return m_dir.filePath(QStringLiteral("runtime"));
}

QProcessEnvironment TestHome::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimePath());
    return env;
}

Installation::Installation()
    : Installation(std::make_shared<TestHome>())
{
}

// Shares ownership of the home, so its folders stay until the last installation using them is
// gone.
Installation::Installation(SameHomeAs same)
    : Installation(same.other.m_home)
{
}

Installation::Installation(std::shared_ptr<TestHome> home)
    : program(QDir(dir.path()).filePath(QStringLiteral("molvane")))
    , m_home(std::move(home))
{
    QVERIFY(QFile::copy(QStringLiteral(MOLVANE_BINARY), program));
}

QString Installation::path(const QString &fileName) const
{
    return QDir(dir.path()).filePath(fileName);
}

QProcessEnvironment Installation::environment(Bus bus) const
{
    QProcessEnvironment env = m_home->environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (bus == Bus::None) {
        // Set, so that nothing falls back to launching a bus of its own.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + m_home->filePath(QStringLiteral("no-bus")));
    }
    return env;
}

void Installation::start(QProcess &process, Bus bus) const
{
    process.setProcessEnvironment(environment(bus));
    process.start(program, {});
}

QString Installation::lockPath() const
{
    // The program finds its runtime folder in the environment it was given, not in this one.
    const QString name = platform::SingleInstance::lockFileName(dir.path());
    return QDir(m_home->runtimePath()).filePath(name);
}

qint64 Installation::lockOwner() const
{
    // getLockInfo() only reads the lock file and takes no lock. A killed program can leave that
    // file behind, and its process id is then still reported.
    QLockFile lock(lockPath());
    qint64 pid = 0;
    QString host;
    QString app;
    return lock.getLockInfo(&pid, &host, &app) ? pid : 0;
}

bool Installation::onBus() const
{
    // The interface is null where this process has no session bus. A child started with Bus::None
    // was given another address, so it does not show up here.
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(platform::SingleInstance::busName(dir.path()));
}
