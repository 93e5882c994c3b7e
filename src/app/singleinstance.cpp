#include "app/singleinstance.h"

#include "app/appinfo.h"
#include "app/commandline.h"
#include "app/statedirectory.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString directoryHash(const QString &listDirectory)
{
    // Any path to the folder (a link, a bind mount, a trailing slash) must lead to the same
    // copy: the folder is named by what the system knows it by.
    QByteArray key;
    struct stat info = {};
    if (::stat(QFile::encodeName(listDirectory).constData(), &info) == 0) {
        key = "dev " + QByteArray::number(quint64(info.st_dev)) + " inode "
              + QByteArray::number(quint64(info.st_ino));
    } else {
        key = QDir::cleanPath(QDir(listDirectory).absolutePath()).toUtf8();
    }
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1);
    return QString::fromLatin1(hash.toHex().left(20));
}

/** Whether a folder is the user's own and nobody else's to enter or change. */
bool isOwnPrivateFolder(const QByteArray &path)
{
    struct stat info = {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)
           && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0
           && ::access(path.constData(), W_OK | X_OK) == 0;
}

/** $XDG_RUNTIME_DIR where it is the user's own, else nothing. */
QString usableRuntimeDirectory()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.startsWith('/') || !isOwnPrivateFolder(runtime))
        return {};
    return QFile::decodeName(runtime);
}

/**
 * Where the locks live: the runtime folder, else "locks" in the state folder, made with mode
 * 0700. A shared temporary folder would let another user plant the lock. Empty when neither
 * can be had.
 */
QString lockDirectory()
{
    QString runtime = usableRuntimeDirectory();
    if (!runtime.isEmpty())
        return runtime;
    const QString state = stateDirectory();
    if (state.isEmpty() || !QDir().mkpath(state))
        return {};
    const QByteArray locks = QFile::encodeName(QDir(state).filePath(QStringLiteral("locks")));
    ::mkdir(locks.constData(), 0700);
    struct stat info = {};
    // A folder of the user's own left wider than that by hand is narrowed; another's is not used.
    if (::lstat(locks.constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & 077) != 0)
        ::chmod(locks.constData(), 0700);
    return isOwnPrivateFolder(locks) ? QFile::decodeName(locks) : QString();
}

/** What QLockFile writes into a lock file: the process, its program, the host, the boot. */
QByteArray lockFileContents()
{
    QByteArray program(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlink("/proc/self/exe", program.data(), size_t(program.size()));
    program.truncate(std::max<ssize_t>(length, 0));
    const QByteArray deleted(" (deleted)"); // the program replaced while it runs
    if (program.endsWith(deleted))
        program.chop(deleted.size());
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n'
           + program.mid(program.lastIndexOf('/') + 1) + '\n' + QSysInfo::machineHostName().toUtf8()
           + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

/**
 * Makes the lock file as QLockFile does, the same bytes under the same flock, so that either
 * sees the other's, but without the sync it makes: a lock means something only while its
 * process runs, and what a power cut leaves of one names a process of another boot, which
 * counts as gone. -1 where the file is there already or cannot be made: QLockFile then
 * judges it, a stale one included.
 */
int makeLockFile(const QByteArray &path)
{
    lists::Descriptor fd(::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return -1;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0
        || lists::writeAll(fd.get(), lockFileContents()) != 0) {
        ::unlink(path.constData());
        return -1;
    }
    return fd.release();
}

/** A lock file from which no holder can be read, made longer ago than a copy takes to write one. */
bool namesNoProcess(const QLockFile &lock, const QByteArray &path)
{
    qint64 pid = 0;
    QString host;
    QString application;
    struct stat info = {};
    return !lock.getLockInfo(&pid, &host, &application) && ::lstat(path.constData(), &info) == 0
           && S_ISREG(info.st_mode) && std::abs(::time(nullptr) - info.st_mtime) > 10;
}

} // namespace

SingleInstance::SingleInstance(const QString &listDirectory, QObject *parent)
    : QObject(parent)
    , m_busName(busName(listDirectory))
{
    const QString path = lockFilePath(listDirectory);
    // Nowhere of the user's own to keep a lock must not keep the program from starting; only
    // a lock held by a running copy does. It is said, as two copies may then meet.
    if (path.isEmpty()) {
        //: pt_BR: molvane: nenhuma pasta só sua para a trava desta pasta de listas (o estado fica
        //: em "%1"); outra cópia pode abri-la também.
        std::fputs(qUtf8Printable(terminalText(QT_TRANSLATE_NOOP(
                                                   "commandline",
                                                   "molvane: no folder of your own for this lists "
                                                   "folder's lock (the state folder is \"%1\"); "
                                                   "another copy may open it too."))
                                      .arg(stateDirectory())
                                  + u'\n'),
                   stderr);
        return;
    }
    m_lock = std::make_unique<QLockFile>(path);
    // Only a lock whose owner is gone is stale: a copy left open for days still owns it.
    m_lock->setStaleLockTime(0);
    m_takenPath = QFile::encodeName(path);
    m_taken.reset(makeLockFile(m_takenPath));
    if (m_taken.get() < 0 && !m_lock->tryLock(0)) {
        m_first = m_lock->error() != QLockFile::LockFailedError;
        // What a power cut may leave of a lock never synced: a file that names no process.
        // Past the moment a copy takes between making its lock and writing it, and held by
        // no copy (the removal takes its flock first), it is nobody's.
        if (!m_first && namesNoProcess(*m_lock, m_takenPath) && m_lock->removeStaleLockFile()) {
            m_taken.reset(makeLockFile(m_takenPath));
            m_first = m_taken.get() >= 0;
        }
    }
    QString host;
    QString application;
    if (!m_first)
        m_lock->getLockInfo(&m_holder, &host, &application);
}

bool SingleInstance::holderRunning() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (m_first || !m_lock || !m_lock->getLockInfo(&pid, &host, &application))
        return false;
    // A copy of another machine is taken for running, as it cannot be asked.
    return pid == m_holder
           && (host != QSysInfo::machineHostName() || ::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

bool SingleInstance::heldByWindow() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (m_first || !m_lock || !m_lock->getLockInfo(&pid, &host, &application))
        return false;
    // The lock names the process; its arguments tell a window from `--add`, which lets go in
    // a moment. A process of another machine is taken for a window; one that is gone for none.
    if (host != QSysInfo::machineHostName())
        return true;
    QFile arguments(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!arguments.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = arguments.readAll();
    if (all.isEmpty())
        return false;
    const QList<QByteArray> words = all.split('\0');
    return std::none_of(words.cbegin(), words.cend(), [](const QByteArray &word) {
        const QByteArray option = word.startsWith("--") ? word.mid(1) : word;
        return option == "-add" || option.startsWith("-add=") || option == "-quick-add";
    });
}

SingleInstance::~SingleInstance()
{
    // The window leaves the bus, which its server does as it goes, before the lock is free.
    delete m_server;
    // Removed while its flock is held, so that no other copy takes it for stale meanwhile.
    if (m_taken.get() >= 0)
        ::unlink(m_takenPath.constData());
}

QString SingleInstance::lockFilePath(const QString &listDirectory)
{
    const QString folder = lockDirectory();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(lockFileName(listDirectory));
}

QString SingleInstance::lockFileName(const QString &listDirectory)
{
    return QStringLiteral("molvane-%1.lock").arg(directoryHash(listDirectory));
}

QString SingleInstance::busName(const QString &listDirectory)
{
    // An element of a bus name must not start with a digit, as a hash may.
    return AppInfo::id() + QStringLiteral(".f") + directoryHash(listDirectory);
}

QString SingleInstance::objectPath()
{
    return u'/' + AppInfo::id().replace(u'.', u'/') + QStringLiteral("/Window");
}

QString SingleInstance::interfaceName()
{
    return QStringLiteral(MOLVANE_WINDOW_INTERFACE);
}

QString SingleInstance::alreadyOpenMessage()
{
    return QString::fromUtf8("Molvane is already open.\nO Molvane já está aberto.");
}

bool SingleInstance::askFirstToShow(const WindowBus &bus, int timeoutMs) const
{
    const std::optional<QVariantList> reply = bus.call(
        m_busName, QStringLiteral("Raise"), {}, timeoutMs, [this] { return holderRunning(); });
    return reply && reply->value(0).toBool();
}

bool SingleInstance::askFirstToShowList(const WindowBus &bus, const QString &fileName,
                                        int timeoutMs) const
{
    const std::optional<QVariantList> reply
        = bus.call(m_busName, QStringLiteral("ShowList"), {fileName}, timeoutMs,
                   [this] { return holderRunning(); });
    return reply && reply->value(0).toBool();
}

OutsideAdd SingleInstance::askFirstToAdd(const WindowBus &bus, const QString &listName,
                                         const QString &item, int timeoutMs) const
{
    OutsideAdd answer;
    const std::optional<QVariantList> reply
        = bus.call(m_busName, QStringLiteral("AddItem"), {listName, item}, timeoutMs,
                   [this] { return holderRunning(); });
    if (!reply || reply->size() != 2)
        return answer;
    const int status = reply->at(0).toInt();
    if (status >= OutsideAdd::Added && status <= OutsideAdd::Unreached)
        answer.status = OutsideAdd::Status(status);
    answer.message = reply->at(1).toString();
    return answer;
}

void SingleInstance::preventBusAutolaunch()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QString runtime = usableRuntimeDirectory();
    if (!runtime.isEmpty()) {
        // Where the session's bus lives when nothing names it, as the D-Bus library looks.
        const QByteArray socket = QFile::encodeName(runtime) + "/bus";
        struct stat info = {};
        if (::stat(socket.constData(), &info) == 0 && S_ISSOCK(info.st_mode)
            && info.st_uid == ::geteuid()) {
            // A bus address escapes every byte but a few, as D-Bus itself requires.
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socket.toPercentEncoding("/._-"));
            return;
        }
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/molvane/no-session-bus");
}

} // namespace platform
