#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <chrono>
#include <memory>
#include <optional>

/**
 * Two real Syncthing instances on one machine, each with its own home and its own copy of one
 * shared folder, talking over 127.0.0.1 only: no discovery, relays, NAT, STUN, usage or crash
 * reports, or upgrades. Every wait is bounded; the destructor stops both and leaves no process.
 */
class SyncPair
{
public:
    static constexpr int sides = 2;

    /** The two copies of the folder; each is made if missing. */
    SyncPair(const QString &folderA, const QString &folderB);
    ~SyncPair();
    SyncPair(const SyncPair &) = delete;
    SyncPair &operator=(const SyncPair &) = delete;

    /** The syncthing program found on PATH, or an empty text. */
    static QString program();
    /** What `syncthing --version` prints, or an empty text. */
    static QString version();

    /** Makes keys and configuration, starts both and waits until each is connected to the other. */
    bool start(std::chrono::milliseconds timeout);
    /**
     * Asks both to rescan, then waits until each is idle with nothing to fetch, sees the other's
     * copy complete, and both agree on the folder, twice in a row.
     */
    bool waitSettled(std::chrono::milliseconds timeout);
    /**
     * Pauses (or resumes) each instance's link to the other, as two machines apart, and waits
     * until both see the other gone (or back).
     */
    bool setConnected(bool connected, std::chrono::milliseconds timeout);
    /** Asks both to scan the folder now; returns once both scans are done. */
    bool scan(std::chrono::milliseconds timeout);
    /** Asks both to shut down, then kills what is still running after a few seconds. */
    void stop();

    /** Why the last start or wait failed, with the end of both logs. */
    QString errorString() const { return m_error; }
    QString folder(int side) const;
    QString folderId() const { return QStringLiteral("molvane"); }
    QString deviceId(int side) const;
    /** The instances' process ids, 0 where not running. */
    qint64 processId(int side) const;
    /**
     * The instances' TCP and UDP sockets bound to or talking with anything but the loopback
     * address, one line each (read from /proc; empty where all are on 127.0.0.1). An instance
     * with no sockets at all is listed too, since then nothing was checked.
     */
    QStringList foreignSockets() const;

private:
    struct Node;

    std::optional<QJsonObject> rest(Node &node, const QByteArray &verb, const QString &path,
                                    std::chrono::milliseconds timeout, QString *why = nullptr);
    bool prepare(Node &node, std::chrono::milliseconds timeout);
    bool writeConfig(const Node &node, const Node &other) const;
    bool launch(Node &node);
    bool fail(const QString &why);
    bool connected(Node &node, const Node &other, QString *why);
    bool settledOnce(std::chrono::milliseconds perCall, QString *why, QByteArray *snapshot);

    std::array<std::unique_ptr<Node>, sides> m_nodes;
    QTemporaryDir m_homes;
    QNetworkAccessManager m_network;
    QString m_error;
};
