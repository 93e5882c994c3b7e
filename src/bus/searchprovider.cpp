/*
 * Answers the desktop's searches over D-Bus with lines from the lists of one folder and has a
 * chosen line shown in the window. A search gives each line an id and remembers it in m_found;
 * later calls turn ids back into lines through resultOf(), which reads the file for an id it does
 * not know. A chosen line goes at once to a window that is on the bus, or waits in m_pending until
 * a started one takes its name. Requests restart the idle timer, whose end makes
 * serveSearchProvider() quit.
 */
#include "bus/searchprovider.h"

#include "app/appinfo.h"
#include "app/listdirectory.h"
#include "app/settings.h"
#include "app/singleinstance.h"
#include "lists/foldersearch.h"
#include "lists/listfile.h"
#include "lists/listname.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdio>

namespace platform {

namespace {

// The shell drops a provider that answers nothing for a while; one asked nothing ends.
constexpr int idleMilliseconds = 60000;

// A file name that is not UTF-8 goes through the bus as its bytes, percent-encoded.
QString idOf(const QString &fileName, qsizetype line)
{
    return QString::number(line) + u':'
           + QString::fromLatin1(lists::nativeName(fileName).toPercentEncoding());
}

} // namespace

SearchProvider::SearchProvider(const QString &folder, std::function<void(const QStringList &)> open,
                               QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_open(std::move(open))
{
    m_windowWatcher.setConnection(QDBusConnection::sessionBus());
    m_windowWatcher.setWatchMode(QDBusServiceWatcher::WatchForRegistration);
    connect(&m_windowWatcher, &QDBusServiceWatcher::serviceRegistered, this,
            &SearchProvider::windowCame);
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleMilliseconds);
    connect(&m_idle, &QTimer::timeout, this, &SearchProvider::idle);
    m_idle.start();
}

QString SearchProvider::busName()
{
    return AppInfo::id() + QStringLiteral(".SearchProvider");
}

QString SearchProvider::objectPath()
{
    return u'/' + AppInfo::id().replace(u'.', u'/') + QStringLiteral("/SearchProvider");
}

void SearchProvider::asked()
{
    // Starting a running timer begins it anew, so the full idle time counts from the latest
    // request.
    m_idle.start();
}

QStringList SearchProvider::GetInitialResultSet(const QStringList &terms)
{
    asked();
    // Ids of an earlier search are forgotten here; if one is still asked for, resultOf() reads its
    // line from the file.
    m_found.clear();
    QStringList ids;
    for (lists::FolderMatch &match : lists::FolderSearch(terms).run(m_folder)) {
        // Made before the next step moves the file name and text out of the match.
        QString id = idOf(match.fileName, match.line);
        m_found.insert(id, {std::move(match.fileName), match.line, std::move(match.text)});
        ids.append(std::move(id));
    }
    return ids;
}

QStringList SearchProvider::GetSubsearchResultSet(const QStringList &previous,
                                                  const QStringList &terms)
{
    asked();
    // The terms narrow the previous ones: the lines found then are looked at again alone.
    const lists::FolderSearch search(terms);
    QStringList ids;
    for (const QString &id : previous) {
        // A negative line means that the id leads to no line, and the id is left out.
        if (const Found found = resultOf(id); found.line >= 0 && search.matches(found.text))
            ids.append(id);
    }
    return ids;
}

QList<QVariantMap> SearchProvider::GetResultMetas(const QStringList &ids)
{
    asked();
    QList<QVariantMap> metas;
    for (const QString &id : ids) {
        const Found found = resultOf(id);
        if (found.line < 0)
            continue;
        metas.append({{QStringLiteral("id"), id},
                      {QStringLiteral("name"), lists::itemText(found.text)},
                      {QStringLiteral("description"), lists::entryOfFile(found.fileName)}});
    }
    return metas;
}

void SearchProvider::ActivateResult(const QString &id, const QStringList & /*terms*/,
                                    uint /*timestamp*/)
{
    asked();
    const Found found = resultOf(id);
    if (found.line >= 0)
        showInWindow(found);
}

void SearchProvider::showInWindow(const Found &found)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString window = SingleInstance::busName(m_folder);
    QDBusMessage call = QDBusMessage::createMethodCall(window, SingleInstance::objectPath(),
                                                       SingleInstance::interfaceName(),
                                                       QStringLiteral("ShowItem"));
    call.setArguments({found.fileName, qlonglong(found.line), found.text});
    // Otherwise the bus itself might start a program for the name; starting the window is left to
    // m_open.
    call.setAutoStartService(false);
    // Watched before it is looked for, so that a window that comes meanwhile is not missed.
    m_windowWatcher.setWatchedServices({window});
    // interface() is null when there is no connection to the bus.
    if (bus.interface() && bus.interface()->isServiceRegistered(window)) {
        // An item still waiting from an earlier choice is dropped, or it could later take the
        // place of this newer one.
        m_pending.reset();
        bus.send(call);
        return;
    }
    // The window started shows the list first; it is asked for the item once it answers.
    m_pending = call;
    // As long as the idle time that ActivateResult() has just restarted, so the wait and the
    // process end at about the same time.
    m_pendingUntil.setRemainingTime(idleMilliseconds);
    m_open({QDir(m_folder).filePath(found.fileName)});
}

void SearchProvider::windowCame(const QString &name)
{
    // The name stays watched after its item is sent or dropped, so a window may come with nothing
    // waiting for it.
    if (!m_pending || m_pending->service() != name)
        return;
    // A window that comes long after was opened by someone else, for something else.
    if (!m_pendingUntil.hasExpired())
        QDBusConnection::sessionBus().send(*m_pending);
    m_pending.reset();
}

void SearchProvider::LaunchSearch(const QStringList & /*terms*/, uint /*timestamp*/)
{
    asked();
    m_open({QStringLiteral("--lists"), m_folder});
}

SearchProvider::Found SearchProvider::resultOf(const QString &id) const
{
    // Answered with the text as the search found it, without reading the file again.
    if (const auto known = m_found.constFind(id); known != m_found.constEnd())
        return *known;
    // Asked of an answer given before this process began, or of another.
    bool ok = false;
    const qsizetype line = id.section(u':', 0, 0).toLongLong(&ok);
    const QString fileName
        = lists::nameFromNative(QByteArray::fromPercentEncoding(id.section(u':', 1).toLatin1()));
    // The id comes over the bus and may hold anything: a slash, decoded from %2F, could lead the
    // path out of the folder.
    if (!ok || line < 0 || !lists::isListFileName(fileName) || fileName.contains(u'/'))
        return {};
    const lists::ListFile file = lists::readListFile(QDir(m_folder).filePath(fileName));
    // Lines count from 0, so in a file of 3 lines the last is 2; the file may have become shorter
    // since the id was given.
    if (line >= file.lines.size())
        return {};
    return {fileName, line, file.lines.at(line)};
}

int serveSearchProvider(int argc, char **argv)
{
    SingleInstance::preventBusAutolaunch();
    QCoreApplication app(argc, argv);
    nameTheApplication();
    // Qt can send the list that GetResultMetas() returns only once its type is registered.
    qDBusRegisterMetaType<QList<QVariantMap>>();
    // The store is found by the organization and application names, so they must be set by now.
    Settings settings;
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    SearchProvider provider(
        listDirectory(QString(), settings.folder()),
        [program](const QStringList &arguments) { QProcess::startDetached(program, arguments); });
    QObject::connect(&provider, &SearchProvider::idle, &app, &QCoreApplication::quit);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered before the name, as a caller may ask as soon as the name is on the
    // bus.
    if (!bus.registerObject(SearchProvider::objectPath(), &provider,
                            QDBusConnection::ExportAllSlots)
        || !bus.registerService(SearchProvider::busName())) {
        std::fprintf(stderr, "molvane: cannot serve the search on the session bus: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    return QCoreApplication::exec();
}

} // namespace platform
