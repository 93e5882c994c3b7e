#include "platform/singleinstance.h"

#include "platform/appinfo.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

// Q_CLASSINFO takes a literal only, and the calling side must name the same interface; it is
// the application id followed by ".Window".
#define MOLVANE_WINDOW_INTERFACE "example.harvolt.molvane.Window"

namespace platform {

namespace {

QString directoryHash(const QString &listDirectory)
{
    // Any spelling of the folder (a link, a trailing slash) must lead to the same copy.
    QString path = QFileInfo(listDirectory).canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(QDir(listDirectory).absolutePath());
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1);
    return QString::fromLatin1(hash.toHex().left(20));
}

QString runtimeDirectory()
{
    // Without XDG_RUNTIME_DIR Qt makes a private folder of the user's under the temporary one.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

/** The first copy's window as the session bus shows it to later copies. */
class WindowOnBus final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", MOLVANE_WINDOW_INTERFACE)

public:
    WindowOnBus(QWidget *window, QObject *parent)
        : QObject(parent)
        , m_window(window)
    {
    }

public slots:
    /** Brings the window to the front; false where the desktop does not let it. */
    Q_SCRIPTABLE bool Raise()
    {
        if (!m_window)
            return false;
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        // A box the window is waiting for must not hide behind it.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            modal->raise();
            modal->activateWindow();
        }
        // Wayland lets no program take the focus by itself; the later copy says so.
        return !QGuiApplication::platformName().startsWith(u"wayland");
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

SingleInstance::SingleInstance(const QString &listDirectory, QObject *parent)
    : QObject(parent)
    , m_busName(busName(listDirectory))
    , m_lock(std::make_unique<QLockFile>(lockFilePath(listDirectory)))
{
    // Only a lock whose owner is gone is stale: a copy left open for days still owns it.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        // A runtime directory where no lock can be made must not keep the program from
        // starting; only a lock held by a running copy does.
        m_first = m_lock->error() != QLockFile::LockFailedError;
    }
}

SingleInstance::~SingleInstance()
{
    if (m_server) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(m_busName);
        bus.unregisterObject(objectPath());
    }
}

QString SingleInstance::lockFilePath(const QString &listDirectory)
{
    return QDir(runtimeDirectory())
        .filePath(QStringLiteral("molvane-%1.lock").arg(directoryHash(listDirectory)));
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

void SingleInstance::serve(QWidget *window)
{
    if (!m_first || m_server)
        return;
    // Without a session bus the lock alone keeps later copies out.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    auto *server = new WindowOnBus(window, this);
    // The object first: a later copy waits for the name, and then calls at once.
    if (!bus.registerObject(objectPath(), server, QDBusConnection::ExportScriptableSlots)) {
        delete server;
        return;
    }
    if (!bus.registerService(m_busName)) {
        bus.unregisterObject(objectPath());
        delete server;
        return;
    }
    m_server = server;
}

bool SingleInstance::askFirstToShow(int timeoutMs) const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    QDBusMessage call = QDBusMessage::createMethodCall(m_busName, objectPath(), interfaceName(),
                                                       QStringLiteral("Raise"));
    call.setAutoStartService(false);
    for (;;) {
        const qint64 remaining = deadline.remainingTime();
        if (remaining <= 0)
            return false;
        const QDBusMessage reply = bus.call(call, QDBus::Block, int(remaining));
        if (reply.type() == QDBusMessage::ReplyMessage)
            return reply.arguments().value(0).toBool();
        // The first copy may still be building its window; it takes the name after that.
        const QString error = reply.errorName();
        if (error != u"org.freedesktop.DBus.Error.NameHasNoOwner"
            && error != u"org.freedesktop.DBus.Error.ServiceUnknown")
            return false;
        QThread::msleep(50);
    }
}

} // namespace platform

#include "singleinstance.moc"
