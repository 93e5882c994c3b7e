/*
 * Runs two Syncthing processes on this machine that share one folder, drives them over their REST
 * interface and tells a test when both hold the same state. start() picks ports, prepares both
 * sides, writes their configurations, launches them and polls until each reports the other as
 * connected; pausing, scanning and settling need that done first. Requests go through rest(), and
 * failures through fail(), which keeps the reason and the end of both logs in m_error. Each timed
 * call shares one deadline among its steps. stop() asks for a shutdown before it kills.
 */
#include "support/syncthing.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QXmlStreamWriter>
#include <QtEndian>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <sys/prctl.h>
#include <unistd.h>

using namespace std::chrono_literals;
using std::chrono::milliseconds;

// One side of the pair. The constructor fills in the name and the folders and sets up the process;
// start() adds ports, device id and key, which writeConfig() needs from both sides at once.
struct SyncPair::Node
{
    QString name;
    QString folder;
    QString home;
    QString deviceId;
    QByteArray apiKey;
    quint16 guiPort = 0;
    quint16 listenPort = 0;
    QProcess process;
    QByteArray log;

    bool running() const { return process.state() != QProcess::NotRunning; }
    void drain()
    {
        log += process.readAll();
        // Only the end of a log ever explains a failure.
        constexpr qsizetype keep = 256 * 1024;
        // The oldest bytes go first: a log of 300 KiB loses its first 44 KiB, perhaps in the
        // middle of a line.
        if (log.size() > keep)
            log.remove(0, log.size() - keep);
    }
};

namespace {

// The pause between two looks at the processes. waitSettled() needs two equal looks, so it takes
// at least one such pause.
constexpr auto poll = 250ms;

// What remains of a shared deadline, as the bound for the next step. It is 0 once the time is up;
// runTool() and rest() raise that to a small minimum of their own.
milliseconds left(const QDeadlineTimer &deadline)
{
    return milliseconds(std::max<qint64>(deadline.remainingTime(), 0));
}

// Ports that were free a moment ago. All are held at once so that no two come out alike.
std::vector<quint16> freePorts(int count)
{
    // The servers close when this list is destroyed on return, which frees the ports for Syncthing
    // to bind.
    std::vector<std::unique_ptr<QTcpServer>> servers;
    std::vector<quint16> ports;
    for (int i = 0; i < count; ++i) {
        auto server = std::make_unique<QTcpServer>();
        // Port 0 lets the system choose. One failure gives an empty list, which start() notices by
        // its size.
        if (!server->listen(QHostAddress::LocalHost, 0))
            return {};
        ports.push_back(server->serverPort());
        servers.push_back(std::move(server));
    }
    return ports;
}

// Runs a short syncthing command; its standard output, or nothing when it fails or overruns.
std::optional<QByteArray> runTool(const QStringList &arguments, const QProcessEnvironment &env,
                                  milliseconds timeout, QString *why)
{
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(SyncPair::program(), arguments);
    // QProcess takes a negative wait as one without limit, so the bound is kept at 1 ms or more
    // even when the caller's time is used up.
    if (!tool.waitForFinished(int(std::max(timeout, 1ms).count()))) {
        tool.kill();
        tool.waitForFinished(2000);
        *why = QStringLiteral("syncthing %1 did not finish in time").arg(arguments.join(u' '));
        return std::nullopt;
    }
    // The exit status is looked at first, because an exit code means something only after a normal
    // exit. On either failure the tool's own error output becomes the reason, so why must point to
    // a string.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        *why = QStringLiteral("syncthing %1 failed: %2")
                   .arg(arguments.join(u' '), QString::fromUtf8(tool.readAllStandardError()));
        return std::nullopt;
    }
    return tool.readAllStandardOutput();
}

QProcessEnvironment toolEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Syncthing dials through a proxy named in the environment; nothing may leave 127.0.0.1.
    for (const char *name :
         {"http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTP_PROXY", "HTTPS_PROXY",
          "ALL_PROXY", "NO_PROXY", "STTRACE", "STGUIADDRESS", "STGUIAPIKEY"})
        env.remove(QLatin1String(name));
    // These switch off self-upgrade, restarting and the default folder for the short commands as
    // well; launch() repeats them as options for the long-running process.
    env.insert(QStringLiteral("STNOUPGRADE"), QStringLiteral("1"));
    env.insert(QStringLiteral("STNORESTART"), QStringLiteral("1"));
    env.insert(QStringLiteral("STNODEFAULTFOLDER"), QStringLiteral("1"));
    // Runs syncthing itself rather than a monitor that starts it as a child: the process the
    // pair holds is then the one that syncs, listens and must end.
    env.insert(QStringLiteral("STMONITORED"), QStringLiteral("yes"));
    // Keeps anything read or written under ~ inside the test's own home.
    env.insert(QStringLiteral("HOME"), home);
    return env;
}

QString tail(const QByteArray &log, int lines)
{
    // A log ending in a newline splits into one more, empty piece, and that piece counts: with
    // lines at 30, such a log shows its last 29 lines of text.
    QList<QByteArray> all = log.split('\n');
    if (all.size() > lines)
        all = all.mid(all.size() - lines);
    return QString::fromUtf8(all.join('\n'));
}

// The inodes of the sockets a process holds open.
QList<quint64> socketInodes(qint64 pid)
{
    // Each entry of the fd folder is a symbolic link, and for a socket its text is of the form
    // socket:[48213]. An unreadable folder gives an empty list, which foreignSockets() reports
    // instead of passing over.
    QList<quint64> inodes;
    const QByteArray fdDir = "/proc/" + QByteArray::number(pid) + "/fd";
    DIR *dir = ::opendir(fdDir.constData());
    if (!dir)
        return inodes;
    while (const dirent *entry = ::readdir(dir)) {
        // readlink() writes no terminating zero, so the buffer starts zeroed and its last byte is
        // never offered. The entries . and .. are no links and drop out at the failed call.
        char target[64] = {};
        const QByteArray link = fdDir + '/' + entry->d_name;
        if (::readlink(link.constData(), target, sizeof target - 1) <= 0)
            continue;
        const QByteArrayView text(target);
        if (text.startsWith("socket:[") && text.endsWith("]")) {
            bool ok = false;
            // From socket:[48213] the first 8 characters are cut, leaving 48213], and then the
            // closing bracket, leaving the number.
            const quint64 inode = text.sliced(8).chopped(1).toULongLong(&ok);
            if (ok)
                inodes.append(inode);
        }
    }
    ::closedir(dir);
    return inodes;
}

// An address as /proc/net prints it: the raw words of the address, in the machine's order.
QHostAddress procAddress(QByteArrayView hex)
{
    // IPv4: on a little-endian machine the loopback address is printed as 0100007F. Parsed, that
    // word lies in memory as 7F 00 00 01, and reading those bytes as big-endian gives 0x7F000001,
    // the form QHostAddress takes.
    if (hex.size() == 8) {
        bool ok = false;
        const quint32 word = QByteArray(hex.data(), hex.size()).toUInt(&ok, 16);
        return ok ? QHostAddress(qFromBigEndian(word)) : QHostAddress();
    }
    if (hex.size() == 32) {
        // IPv6 comes as four words of 8 digits. Copying each parsed word back into memory restores
        // the address's bytes without a swap: on a little-endian machine the last word of the
        // loopback address, 01000000, becomes 00 00 00 01.
        quint8 bytes[16];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            const quint32 word = QByteArray(hex.data() + 8 * i, 8).toUInt(&ok, 16);
            if (!ok)
                return {};
            std::memcpy(bytes + 4 * i, &word, 4);
        }
        return QHostAddress(bytes);
    }
    return {};
}

bool isLoopback(const QHostAddress &address)
{
    bool isV4 = false;
    // An IPv4 address mapped into IPv6, as the tcp6 and udp6 tables can hold, converts too and is
    // judged as IPv4. There the whole 127 block counts: 0x7F000001 >> 24 is 127.
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? (v4 >> 24) == 127 : address.isLoopback();
}

// The remote end of a socket that listens or is not connected. As a local address it would mean
// every interface, so foreignSockets() accepts it on the remote side only.
bool isUnset(const QHostAddress &address)
{
    return address == QHostAddress::AnyIPv4 || address == QHostAddress::AnyIPv6;
}

} // namespace

SyncPair::SyncPair(const QString &folderA, const QString &folderB)
{
    const QString folders[sides] = {folderA, folderB};
    for (int side = 0; side < sides; ++side) {
        m_nodes[side] = std::make_unique<Node>();
        Node &node = *m_nodes[side];
        node.name = side == 0 ? QStringLiteral("A") : QStringLiteral("B");
        // The path is written into the configuration, so it is made absolute and does not hang on
        // any process's working directory.
        node.folder = QDir::cleanPath(QDir(folders[side]).absolutePath());
        node.home = m_homes.filePath(node.name);
        // Both output streams arrive as one, so a single drain() keeps errors in order with the
        // rest of the log.
        node.process.setProcessChannelMode(QProcess::MergedChannels);
        // A group of its own, so that a kill reaches anything it may have started; and it dies
        // with the test, should a time limit kill the test before the destructor runs.
        node.process.setChildProcessModifier([] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
        // Reading as output arrives keeps it from piling up in the process object. The captured
        // Node stays at its address behind its unique_ptr, and the connection ends with the
        // process inside it.
        QObject::connect(&node.process, &QProcess::readyRead, &node.process,
                         [&node] { node.drain(); });
    }
    // The test's own requests must reach the local processes directly, even where the system has a
    // proxy set.
    m_network.setProxy(QNetworkProxy::NoProxy);
}

SyncPair::~SyncPair()
{
    stop();
}

QString SyncPair::program()
{
    return QStandardPaths::findExecutable(QStringLiteral("syncthing"));
}

QString SyncPair::version()
{
    if (program().isEmpty())
        return {};
    // The reason is dropped: a program that is absent and one that fails both give an empty
    // version.
    QString why;
    const auto out = runTool({QStringLiteral("--version")},
                             QProcessEnvironment::systemEnvironment(), 10s, &why);
    return out ? QString::fromUtf8(*out).trimmed() : QString();
}

QString SyncPair::folder(int side) const
{
    return m_nodes.at(side)->folder;
}

QString SyncPair::deviceId(int side) const
{
    return m_nodes.at(side)->deviceId;
}

qint64 SyncPair::processId(int side) const
{
    const Node &node = *m_nodes.at(side);
    return node.running() ? node.process.processId() : 0;
}

// Always returns false, so that a caller can end with return fail(...). Both logs are drained
// first to include output no signal has delivered yet, and the last 30 lines of each side are
// added, since the cause may lie with the other one.
bool SyncPair::fail(const QString &why)
{
    m_error = why;
    for (const auto &node : m_nodes) {
        node->drain();
        m_error
            += QStringLiteral("\n--- syncthing %1 (%2) ---\n%3")
                   .arg(node->name,
                        node->running() ? QStringLiteral("running") : QStringLiteral("not running"),
                        tail(node->log, 30));
    }
    return false;
}

// Sends one request and waits for its reply in a local event loop, so timers and process output
// are still handled meanwhile. An empty body is success and gives an empty object; a network or
// HTTP error, or a body that is no JSON object, gives nothing. The reason is written only where
// why is given.
std::optional<QJsonObject> SyncPair::rest(Node &node, const QByteArray &verb, const QString &path,
                                          milliseconds timeout, QString *why)
{
    // A transfer timeout of 0 would switch the timeout off, so a used-up deadline still gets 100
    // ms. With 5 s asked for, silence ends the request after 5 s and the timer below ends it after
    // 6 s at the latest.
    const auto bound = std::max(timeout, 100ms);
    QNetworkRequest request(
        QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(node.guiPort).arg(path)));
    request.setRawHeader("X-API-Key", node.apiKey);
    request.setTransferTimeout(int(bound.count()));
    QNetworkReply *reply = m_network.sendCustomRequest(request, verb);

    // The timer below has this loop as its context, so it is dropped when the function returns and
    // cannot touch the reply afterwards.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer timeout counts only silence; this bounds the whole call.
    QTimer::singleShot(bound + 1s, &loop, [reply] { reply->abort(); });
    // A reply that has already finished will not signal again, and the loop would then wait for
    // nothing until the timer.
    if (!reply->isFinished())
        loop.exec();

    // Gives the reply back on every way out. deleteLater() leaves the deletion to the event loop,
    // since the reply may still be delivering its signal.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owned(
        reply, [](QNetworkReply *r) { r->deleteLater(); });
    // Read before the error check, because the body of a refused request often says why and goes
    // into the message.
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        if (why)
            *why = QStringLiteral("%1 %2 on %3: %4 %5")
                       .arg(QString::fromLatin1(verb), path, node.name, reply->errorString(),
                            QString::fromUtf8(body.left(300)));
        return std::nullopt;
    }
    if (body.trimmed().isEmpty())
        return QJsonObject();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (!document.isObject()) {
        if (why)
            *why = QStringLiteral("%1 %2 on %3 gave no JSON object: %4")
                       .arg(QString::fromLatin1(verb), path, node.name,
                            QString::fromUtf8(body.left(300)));
        return std::nullopt;
    }
    return document.object();
}

// Gives one side its folders, identity and API key. It must have run for both sides before either
// configuration is written, because each configuration names both device ids.
bool SyncPair::prepare(Node &node, milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    // The .stfolder folder is the marker Syncthing looks for before it syncs a folder; without it
    // the folder stops with an error. writeConfig() names the same marker.
    if (!QDir().mkpath(node.home) || !QDir().mkpath(node.folder + QStringLiteral("/.stfolder")))
        return fail(QStringLiteral("cannot make %1 or %2").arg(node.home, node.folder));
    const QProcessEnvironment env = toolEnvironment(node.home);
    QString why;
    const QString home = QStringLiteral("--home=") + node.home;
    if (!runTool({QStringLiteral("generate"), home, QStringLiteral("--no-default-folder"),
                  // Probing would bind the default ports on every address.
                  QStringLiteral("--skip-port-probing")},
                 env, left(deadline), &why))
        return fail(why);
    // The device id is derived from the certificate that generate has just made, so this step
    // cannot come earlier.
    const auto id = runTool({QStringLiteral("serve"), home, QStringLiteral("--device-id")}, env,
                            left(deadline), &why);
    if (!id)
        return fail(why);
    node.deviceId = QString::fromLatin1(id->trimmed());
    if (node.deviceId.isEmpty())
        return fail(QStringLiteral("syncthing gave no device id for %1").arg(node.name));

    // Four random 32-bit numbers fill the 16 bytes, which become a key of 32 hex digits.
    QByteArray key(16, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(key.data()), 4);
    node.apiKey = key.toHex();
    return true;
}

// Replaces the generated config.xml with one that knows just these two devices and one folder. It
// runs once for each side with the arguments swapped, after ports and device ids are set on both.
bool SyncPair::writeConfig(const Node &node, const Node &other) const
{
    QFile file(node.home + QStringLiteral("/config.xml"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    const auto text = [&xml](const char *name, const QString &value) {
        xml.writeTextElement(QLatin1String(name), value);
    };
    const auto device = [&xml, &text](const Node &of) {
        xml.writeStartElement(QStringLiteral("device"));
        xml.writeAttribute(QStringLiteral("id"), of.deviceId);
        xml.writeAttribute(QStringLiteral("name"), of.name);
        xml.writeAttribute(QStringLiteral("compression"), QStringLiteral("metadata"));
        text("address", QStringLiteral("tcp://127.0.0.1:%1").arg(of.listenPort));
        text("paused", QStringLiteral("false"));
        text("autoAcceptFolders", QStringLiteral("false"));
        xml.writeEndElement();
    };

    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("configuration"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("36"));

    xml.writeStartElement(QStringLiteral("folder"));
    xml.writeAttribute(QStringLiteral("id"), folderId());
    xml.writeAttribute(QStringLiteral("label"), folderId());
    xml.writeAttribute(QStringLiteral("path"), node.folder);
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("sendreceive"));
    // A full rescan comes only once an hour, so within a test a change is noticed by the watcher,
    // after its delay of a second, or by an explicit scan request.
    xml.writeAttribute(QStringLiteral("rescanIntervalS"), QStringLiteral("3600"));
    xml.writeAttribute(QStringLiteral("fsWatcherEnabled"), QStringLiteral("true"));
    xml.writeAttribute(QStringLiteral("fsWatcherDelayS"), QStringLiteral("1"));
    // The folder names its devices by id alone, its own side included; their addresses stand in
    // the device elements written after it.
    for (const Node *of : {&node, &other}) {
        xml.writeStartElement(QStringLiteral("device"));
        xml.writeAttribute(QStringLiteral("id"), of->deviceId);
        xml.writeEndElement();
    }
    // With 0 percent required, a nearly full disk does not keep the folder from syncing. The same
    // is set for the home further down.
    xml.writeStartElement(QStringLiteral("minDiskFree"));
    xml.writeAttribute(QStringLiteral("unit"), QStringLiteral("%"));
    xml.writeCharacters(QStringLiteral("0"));
    xml.writeEndElement();
    text("markerName", QStringLiteral(".stfolder"));
    // Missing, Syncthing keeps no conflict copy: the older side's change would be lost.
    text("maxConflicts", QStringLiteral("10"));
    xml.writeEndElement();

    device(node);
    device(other);

    // rest() depends on this block: plain HTTP, the loopback address with guiPort, and the key it
    // sends as X-API-Key.
    xml.writeStartElement(QStringLiteral("gui"));
    xml.writeAttribute(QStringLiteral("enabled"), QStringLiteral("true"));
    xml.writeAttribute(QStringLiteral("tls"), QStringLiteral("false"));
    text("address", QStringLiteral("127.0.0.1:%1").arg(node.guiPort));
    text("apikey", QString::fromLatin1(node.apiKey));
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("options"));
    text("listenAddress", QStringLiteral("tcp://127.0.0.1:%1").arg(node.listenPort));
    // With discovery, relays and NAT traversal off, the two find each other only through the fixed
    // addresses in their device elements.
    text("globalAnnounceEnabled", QStringLiteral("false"));
    text("localAnnounceEnabled", QStringLiteral("false"));
    text("relaysEnabled", QStringLiteral("false"));
    text("natEnabled", QStringLiteral("false"));
    text("stunKeepaliveStartS", QStringLiteral("0"));
    text("stunKeepaliveMinS", QStringLiteral("0"));
    text("announceLANAddresses", QStringLiteral("false"));
    text("urAccepted", QStringLiteral("-1"));
    text("urSeen", QStringLiteral("3"));
    text("crashReportingEnabled", QStringLiteral("false"));
    text("autoUpgradeIntervalH", QStringLiteral("0"));
    text("startBrowser", QStringLiteral("false"));
    // The default of a minute would leave the first to start waiting for the second.
    text("reconnectionIntervalS", QStringLiteral("1"));
    text("setLowPriority", QStringLiteral("false"));
    xml.writeStartElement(QStringLiteral("minHomeDiskFree"));
    xml.writeAttribute(QStringLiteral("unit"), QStringLiteral("%"));
    xml.writeCharacters(QStringLiteral("0"));
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeEndElement();
    xml.writeEndDocument();
    // The writer reports errors met while writing, and the flush brings out those that show only
    // when buffered data reaches the disk.
    return !xml.hasError() && file.flush();
}

bool SyncPair::launch(Node &node)
{
    node.process.setProcessEnvironment(toolEnvironment(node.home));
    // The address and key repeat those in the configuration, so both places must change together.
    node.process.start(program(),
                       {QStringLiteral("serve"), QStringLiteral("--home=") + node.home,
                        QStringLiteral("--no-browser"), QStringLiteral("--no-restart"),
                        QStringLiteral("--no-upgrade"), QStringLiteral("--no-default-folder"),
                        QStringLiteral("--gui-address=http://127.0.0.1:%1").arg(node.guiPort),
                        QStringLiteral("--gui-apikey=") + QString::fromLatin1(node.apiKey)});
    // This shows only that the process exists, not that it answers requests yet; start() polls for
    // that. The 10 s are fixed and do not come from the caller's deadline.
    if (!node.process.waitForStarted(10000))
        return fail(QStringLiteral("syncthing %1 did not start: %2")
                        .arg(node.name, node.process.errorString()));
    return true;
}

// Brings the pair up from nothing to connected. On failure a process that was already launched
// keeps running until stop() or the destructor ends it.
bool SyncPair::start(milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    m_error.clear();
    if (program().isEmpty())
        return fail(QStringLiteral("syncthing is not installed"));
    // Two ports for each side: A takes the first and second for its interface and its listener, B
    // the third and fourth.
    const std::vector<quint16> ports = freePorts(2 * sides);
    if (ports.size() != 2 * sides)
        return fail(QStringLiteral("no free ports on 127.0.0.1"));
    for (int side = 0; side < sides; ++side) {
        m_nodes[side]->guiPort = ports[2 * side];
        m_nodes[side]->listenPort = ports[2 * side + 1];
        if (!prepare(*m_nodes[side], left(deadline)))
            return false;
    }
    // The generated configuration announces and dials out; it must never be the one that runs.
    if (!writeConfig(*m_nodes[0], *m_nodes[1]) || !writeConfig(*m_nodes[1], *m_nodes[0]))
        return fail(QStringLiteral("cannot write the configuration"));
    for (const auto &node : m_nodes) {
        if (!launch(*node))
            return false;
    }

    QString why;
    const auto ready = [&](Node &node, const Node &other) { return connected(node, other, &why); };
    // Early rounds normally fail, because the interfaces are not listening yet. Only the latest
    // reason is kept, for the message at the deadline.
    while (!deadline.hasExpired()) {
        // A process that has ended will not come back, so this gives up at once instead of waiting
        // out the deadline.
        if (!m_nodes[0]->running() || !m_nodes[1]->running())
            return fail(QStringLiteral("syncthing ended while starting"));
        if (ready(*m_nodes[0], *m_nodes[1]) && ready(*m_nodes[1], *m_nodes[0]))
            return true;
        QTest::qWait(int(poll.count()));
    }
    return fail(QStringLiteral("not connected in time: ") + why);
}

bool SyncPair::connected(Node &node, const Node &other, QString *why)
{
    if (!node.running()) {
        *why = QStringLiteral("syncthing %1 ended").arg(node.name);
        return false;
    }
    const auto connections = rest(node, "GET", QStringLiteral("/rest/system/connections"), 5s, why);
    if (!connections)
        return false;
    // A missing key turns into an empty object and in the end into false, so a peer the answer
    // does not mention counts as not connected.
    if (!connections->value(u"connections")
             .toObject()
             .value(other.deviceId)
             .toObject()
             .value(u"connected")
             .toBool()) {
        *why = QStringLiteral("%1 is not connected to %2").arg(node.name, other.name);
        return false;
    }
    return true;
}

bool SyncPair::setConnected(bool connect, milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    m_error.clear();
    QString why;
    const QString verb = connect ? QStringLiteral("resume") : QStringLiteral("pause");
    for (int side = 0; side < sides; ++side) {
        // Each pauses the other, as a machine taken off the network would be to its peer.
        if (!rest(
                *m_nodes[side], "POST",
                QStringLiteral("/rest/system/%1?device=%2").arg(verb, m_nodes[1 - side]->deviceId),
                left(deadline), &why))
            return fail(verb + QStringLiteral(" failed: ") + why);
    }
    // Both sides are asked in every round, since one may notice the change before the other; the
    // wait ends only when both agree with what was asked for.
    while (!deadline.hasExpired()) {
        const bool a = connected(*m_nodes[0], *m_nodes[1], &why);
        const bool b = connected(*m_nodes[1], *m_nodes[0], &why);
        // connected() is false for an ended process too, which would pass for a successful pause,
        // so this comes before the comparison.
        if (!m_nodes[0]->running() || !m_nodes[1]->running())
            return fail(QStringLiteral("syncthing ended: ") + why);
        if (a == connect && b == connect)
            return true;
        QTest::qWait(int(poll.count()));
    }
    return fail(QStringLiteral("still %1 at the deadline: %2")
                    .arg(connect ? QStringLiteral("apart") : QStringLiteral("connected"), why));
}

// Has both sides look at their folders now. It does not wait for the changes to reach the other
// side; waitSettled() does that.
bool SyncPair::scan(milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    m_error.clear();
    QString why;
    for (const auto &node : m_nodes) {
        if (!rest(*node, "POST", QStringLiteral("/rest/db/scan?folder=") + folderId(),
                  left(deadline), &why))
            return fail(QStringLiteral("scan failed: ") + why);
    }
    return true;
}

// Takes one look at both sides: each must be idle, need nothing, have no errors and see the other
// as complete, and their global counts must agree. On success snapshot holds the numbers by which
// waitSettled() compares two looks; on failure it may be partly filled.
bool SyncPair::settledOnce(milliseconds perCall, QString *why, QByteArray *snapshot)
{
    snapshot->clear();
    QJsonObject statuses[sides];
    for (int side = 0; side < sides; ++side) {
        Node &node = *m_nodes[side];
        const Node &other = *m_nodes[1 - side];
        const QString folder = QStringLiteral("folder=") + folderId();
        const auto status
            = rest(node, "GET", QStringLiteral("/rest/db/status?") + folder, perCall, why);
        if (!status)
            return false;
        const QString state = status->value(u"state").toString();
        if (state != u"idle") {
            *why = QStringLiteral("%1 is %2").arg(node.name, state);
            return false;
        }
        for (const char *count : {"needTotalItems", "pullErrors", "errors"}) {
            // A field missing from the answer reads as -1 and so counts as not settled, never as
            // zero.
            const qint64 value = status->value(QLatin1String(count)).toInteger(-1);
            if (value != 0) {
                *why = QStringLiteral("%1 has %2 %3")
                           .arg(node.name)
                           .arg(value)
                           .arg(QLatin1String(count));
                return false;
            }
        }
        // The status covers what this side still needs; the completion tells what, to its
        // knowledge, the other side still needs.
        const auto completion
            = rest(node, "GET",
                   QStringLiteral("/rest/db/completion?%1&device=%2").arg(folder, other.deviceId),
                   perCall, why);
        if (!completion)
            return false;
        if (completion->value(u"completion").toDouble() < 100.0
            || completion->value(u"needItems").toInteger(-1) != 0
            || completion->value(u"needDeletes").toInteger(-1) != 0) {
            *why = QStringLiteral("%1 sees %2 at %3%")
                       .arg(node.name, other.name)
                       .arg(completion->value(u"completion").toDouble());
            return false;
        }
        statuses[side] = *status;
        // Sequence 12 with 3 files, 40 bytes and no deletions adds "12 3 40 0 ". The sequence
        // grows with changes to the index, so an edit that leaves counts and sizes alike still
        // alters the snapshot.
        for (const char *field : {"sequence", "globalFiles", "globalBytes", "globalDeleted"})
            *snapshot += QByteArray::number(status->value(QLatin1String(field)).toInteger()) + ' ';
    }
    // The sequence is left out here because each side counts its own; only the global figures must
    // match.
    for (const char *field : {"globalFiles", "globalBytes", "globalDeleted", "globalDirectories"}) {
        const QLatin1String key(field);
        if (statuses[0].value(key).toInteger() != statuses[1].value(key).toInteger()) {
            *why = QStringLiteral("A and B differ in %1").arg(key);
            return false;
        }
    }
    return true;
}

bool SyncPair::waitSettled(milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    m_error.clear();
    QString why;
    for (const auto &node : m_nodes) {
        if (!node->running())
            return fail(QStringLiteral("syncthing %1 is not running").arg(node->name));
        // The scan call returns once the scan is done, so what is on disk now is in the index.
        if (!rest(*node, "POST", QStringLiteral("/rest/db/scan?folder=") + folderId(),
                  left(deadline), &why))
            return fail(QStringLiteral("scan failed: ") + why);
    }
    // A settled look never gives an empty snapshot, so the first one cannot match this start value
    // and a second look is always needed.
    QByteArray previous;
    while (!deadline.hasExpired()) {
        QByteArray snapshot;
        // One look makes up to four requests. The cap of 10 s for each keeps a single hanging
        // request from using up a long deadline.
        if (settledOnce(std::min<milliseconds>(left(deadline), 10s), &why, &snapshot)) {
            if (snapshot == previous)
                return true;
            previous = snapshot;
        } else {
            // Equal looks must follow each other directly: settled, busy, settled, settled
            // succeeds at the fourth look, not the third.
            previous.clear();
        }
        QTest::qWait(int(poll.count()));
    }
    return fail(QStringLiteral("not settled in time: ") + why);
}

void SyncPair::stop()
{
    // Both are asked to shut down before either is waited for, so they close side by side. A
    // failed request is ignored, as the wait below decides.
    for (const auto &node : m_nodes) {
        if (node->running())
            rest(*node, "POST", QStringLiteral("/rest/system/shutdown"), 3s);
    }
    for (const auto &node : m_nodes) {
        // After 8 s the kill goes to the negative process id, meaning the whole group; the child
        // made itself the leader of its own group at the start. Sides that are not running are
        // passed over, so a repeated stop() does no harm.
        if (node->running() && !node->process.waitForFinished(8000)) {
            ::kill(-pid_t(node->process.processId()), SIGKILL);
            node->process.waitForFinished(3000);
        }
        // Keeps the last output, written during the shutdown, for a later message.
        node->drain();
    }
}

// Describes each socket found on a running side that reaches beyond loopback. A side that is not
// running adds nothing, so this tells something only while the pair is up.
QStringList SyncPair::foreignSockets() const
{
    QStringList foreign;
    for (const auto &node : m_nodes) {
        if (!node->running())
            continue;
        const qint64 pid = node->process.processId();
        const QList<quint64> inodes = socketInodes(pid);
        // A running instance holds at least its listener; none seen means none were looked at.
        if (inodes.isEmpty())
            foreign
                += QStringLiteral("%1: no sockets found for process %2").arg(node->name).arg(pid);
        // These tables list the sockets of the whole network namespace, not of one process, so
        // rows are matched to the process by inode.
        for (const char *table : {"tcp", "tcp6", "udp", "udp6"}) {
            QFile file(QStringLiteral("/proc/%1/net/%2").arg(pid).arg(QLatin1String(table)));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            file.readLine(); // the heading
            while (!file.atEnd()) {
                // Collapsing the padding gives fixed places: 1 is the local end, 2 the remote end
                // and 9 the inode.
                const QList<QByteArray> fields = file.readLine().simplified().split(' ');
                if (fields.size() < 10 || !inodes.contains(fields[9].toULongLong()))
                    continue;
                // Each end is an address and a port in hex: 0100007F:1F90 is loopback, port 8080,
                // on a little-endian machine.
                const QList<QByteArray> local = fields[1].split(':');
                const QList<QByteArray> remote = fields[2].split(':');
                if (local.size() != 2 || remote.size() != 2)
                    continue;
                const QHostAddress localAddress = procAddress(local[0]);
                const QHostAddress remoteAddress = procAddress(remote[0]);
                // The local end must be loopback even for a listener, so one bound to every
                // interface is reported. An address that could not be parsed is neither loopback
                // nor unset and is reported too.
                if (isLoopback(localAddress)
                    && (isLoopback(remoteAddress) || isUnset(remoteAddress)))
                    continue;
                foreign += QStringLiteral("%1 %2 %3:%4 -> %5:%6")
                               .arg(node->name, QLatin1String(table), localAddress.toString())
                               .arg(local[1].toUInt(nullptr, 16))
                               .arg(remoteAddress.toString())
                               .arg(remote[1].toUInt(nullptr, 16));
            }
        }
    }
    return foreign;
}
