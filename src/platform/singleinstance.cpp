#include "platform/singleinstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QWidget>

#include <unistd.h>

namespace platform {

namespace {
const QByteArray showRequest = "show\n";
const QByteArray shownAnswer = "shown\n";
const QByteArray refusedAnswer = "refused\n";
} // namespace

SingleInstance::SingleInstance(const QString &listDirectory, QObject *parent)
    : QObject(parent)
    , m_serverName(serverName(listDirectory))
    , m_lock(std::make_unique<QLockFile>(QDir(listDirectory).filePath(lockFileName())))
{
    // Only a lock whose owner is gone is stale: a copy left open for days still owns it.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        // A directory where no lock can be made at all must not keep the program from
        // starting; only a lock held by a running copy does.
        m_first = m_lock->error() != QLockFile::LockFailedError;
    }
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockFileName()
{
    return QStringLiteral(".molvane.lock");
}

QString SingleInstance::serverName(const QString &listDirectory)
{
    QString path = QFileInfo(listDirectory).canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(QDir(listDirectory).absolutePath());
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("molvane-%1-%2")
        .arg(::getuid())
        .arg(QString::fromLatin1(hash.toHex().left(16)));
}

QString SingleInstance::alreadyOpenMessage()
{
    return QString::fromUtf8("Molvane is already open.\nO Molvane já está aberto.");
}

void SingleInstance::serve(QWidget *window)
{
    if (!m_first || m_server)
        return;
    m_window = window;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket of this name is left over from a copy that was killed.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName))
        return;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
}

void SingleInstance::answer()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() != showRequest || !m_window) {
                socket->disconnectFromServer();
                return;
            }
            m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
            m_window->show();
            m_window->raise();
            m_window->activateWindow();
            // Wayland lets no program take the focus by itself; the later copy says so.
            const bool refused = QGuiApplication::platformName().startsWith(u"wayland");
            socket->write(refused ? refusedAnswer : shownAnswer);
            socket->flush();
        });
    }
}

bool SingleInstance::askFirstToShow(int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The first copy may still be building its window.
    for (;;) {
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    socket.write(showRequest);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return socket.readLine() == shownAnswer;
}

} // namespace platform
