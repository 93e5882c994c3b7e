#include "lists/folderwatcher.h"

#include "lists/listfile.h"

#include "lists/catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <utility>

namespace lists {

std::optional<QByteArray> readFileBytes(const QString &path)
{
    // Read as a list is read: a link another user planted is not followed, a device not opened.
    ListFile file = readListFile(path, ReadAs::Raw);
    if (!file.read)
        return std::nullopt;
    return std::move(file.bytes);
}

namespace {

/** The file's bytes where they differ from the ones known; nothing where they do not. */
std::optional<QByteArray> changedBytes(const QString &path, const QByteArray &known)
{
    // Compared first a piece at a time: an unchanged list is never held twice.
    if (fileHolds(path, known))
        return std::nullopt;
    std::optional<QByteArray> bytes = readFileBytes(path);
    if (!bytes || *bytes == known)
        return std::nullopt;
    return bytes;
}

} // namespace

FolderWatcher::FolderWatcher(QObject *parent)
    : FolderWatcher(WatchTiming(), parent)
{
}

FolderWatcher::FolderWatcher(const WatchTiming &timing, QObject *parent)
    : QObject(parent)
    , m_timing(timing)
{
    m_settle.setSingleShot(true);
    m_grace.setSingleShot(true);
    m_grace.setInterval(m_timing.vanishGraceMs);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        m_folderChanged = true;
        eventArrived();
    });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FolderWatcher::eventArrived);
    connect(&m_settle, &QTimer::timeout, this, [this] { compare(Answer::Later); });
    connect(&m_grace, &QTimer::timeout, this, [this] { compareShownFile(true); });
}

FolderWatcher::~FolderWatcher()
{
    if (m_reading)
        m_reading->wait();
}

void FolderWatcher::know(QByteArray bytes)
{
    m_known = std::move(bytes);
    ++m_knownVersion;
}

void FolderWatcher::setFolder(const QString &path)
{
    setFolder(path, {});
    m_catalogue = listFiles();
}

void FolderWatcher::setFolder(const QString &path, const QStringList &knownCatalogue)
{
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    m_settle.stop();
    m_grace.stop();
    m_firstPending.invalidate();
    m_folder = QDir(path).absolutePath();
    m_shownFile.clear();
    know({});
    m_shownPresent = false;
    rearm();
    setKnownCatalogue(knownCatalogue);
    // Read before the watch began, the catalogue may have missed a change: the next compare
    // reads the folder again.
    m_folderChanged = true;
}

void FolderWatcher::watchFolder(const QString &path)
{
    setFolder(path, {});
    m_folderChanged = false;
}

void FolderWatcher::setShownFile(const QString &fileName, const QByteArray &knownBytes)
{
    m_grace.stop();
    m_shownFile = fileName;
    know(knownBytes);
    const QFileInfo info(shownPath());
    m_shownPresent = !fileName.isEmpty() && (info.exists() || info.isSymLink());
    rearm();
    // The file may have changed between the window's read and this watch.
    if (!fileName.isEmpty())
        eventArrived();
}

void FolderWatcher::setKnownBytes(const QByteArray &bytes)
{
    m_grace.stop();
    know(bytes);
    m_shownPresent = true;
}

void FolderWatcher::setKnownCatalogue(const QStringList &fileNames)
{
    m_catalogue = fileNames;
    m_catalogueRead.start();
}

void FolderWatcher::check()
{
    m_folderChanged = true;
    m_settle.stop();
    compare(Answer::Now);
}

void FolderWatcher::checkUnlessFresh()
{
    if (m_catalogueRead.isValid() && m_catalogueRead.elapsed() < m_timing.settleMs)
        checkShownFile();
    else
        check();
}

void FolderWatcher::checkShownFile()
{
    compareShownFile(false);
}

void FolderWatcher::eventArrived()
{
    if (!m_firstPending.isValid())
        m_firstPending.start();
    const qint64 left = m_timing.latestMs - m_firstPending.elapsed();
    m_settle.start(int(std::clamp<qint64>(left, 0, m_timing.settleMs)));
}

void FolderWatcher::compare(Answer answer)
{
    m_firstPending.invalidate();
    rearm();
    // Only an event of the folder's own (or check()) can change the set of lists: the shown
    // file's, or a watch set on it, reads that file alone.
    if (std::exchange(m_folderChanged, false))
        compareCatalogue();
    compareShownFile(false, answer);
}

void FolderWatcher::compareCatalogue()
{
    if (m_folder.isEmpty())
        return;
    QStringList lists = listFiles();
    m_catalogueRead.start();
    if (lists == m_catalogue)
        return;
    m_catalogue = std::move(lists);
    emit catalogueChanged();
}

void FolderWatcher::compareShownFile(bool graceOver, Answer answer)
{
    if (m_shownFile.isEmpty())
        return;
    const QString path = shownPath();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        if (!m_shownPresent)
            return;
        if (graceOver) {
            m_shownPresent = false;
            emit shownFileVanished();
        } else if (!m_grace.isActive()) {
            m_grace.start();
        }
        return;
    }
    m_grace.stop();
    m_shownPresent = true;
    if (answer == Answer::Later && info.size() >= readAsideBytes) {
        readAside(path);
        return;
    }
    // A directory, a link to nowhere or a file that cannot be read tells nothing of the
    // list; the next write says what is wrong.
    std::optional<QByteArray> bytes = changedBytes(path, m_known);
    if (!bytes)
        return;
    know(*std::move(bytes));
    emit shownFileChanged(m_known);
}

void FolderWatcher::readAside(const QString &path)
{
    if (m_reading) {
        m_compareAgain = true;
        return;
    }
    m_aside = {path, m_known, m_knownVersion, std::nullopt};
    m_reading.reset(QThread::create([this] {
        // Compared here as well, so that an unchanged list costs the window nothing.
        m_aside.changed = changedBytes(m_aside.path, m_aside.known);
    }));
    connect(m_reading.get(), &QThread::finished, this, &FolderWatcher::readAsideDone);
    m_reading->start();
}

void FolderWatcher::readAsideDone()
{
    m_reading->wait();
    m_reading.reset();
    std::optional<QByteArray> changed = std::exchange(m_aside.changed, std::nullopt);
    m_aside.known.clear();
    // What the window learnt meanwhile (its own write, a compare of its own, another list
    // shown) is newer than this read, which is then dropped.
    if (changed && m_aside.knownVersion == m_knownVersion && m_aside.path == shownPath()) {
        know(*std::move(changed));
        emit shownFileChanged(m_known);
    }
    if (std::exchange(m_compareAgain, false))
        compareShownFile(false, Answer::Later);
}

void FolderWatcher::rearm()
{
    if (m_folder.isEmpty())
        return;
    if (!m_watcher.directories().contains(m_folder) && QFileInfo(m_folder).isDir())
        m_watcher.addPath(m_folder);
    // A watch follows the file it was set on, which a rename over the name replaces; the
    // folder's own watch does not see writes in place.
    const QStringList files = m_watcher.files();
    if (!files.isEmpty())
        m_watcher.removePaths(files);
    if (!m_shownFile.isEmpty() && QFileInfo(shownPath()).isFile())
        m_watcher.addPath(shownPath());
}

QStringList FolderWatcher::listFiles() const
{
    FileList fileList;
    fileList.setPath(m_folder);
    fileList.refresh();
    return fileList.files();
}

QString FolderWatcher::shownPath() const
{
    return QDir(m_folder).filePath(m_shownFile);
}

} // namespace lists
