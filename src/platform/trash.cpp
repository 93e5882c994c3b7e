#include "platform/trash.h"

#include "app/statedirectory.h"
#include "lists/descriptor.h"
#include "lists/recoverystore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// QFile::moveToTrash is not used: the one in the Qt this program is built with writes
// Path= unescaped, trashes into the current directory where the home trash cannot be made,
// and never returns where it cannot make the info file.

constexpr int tries = 1000;

QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

bool lstatPath(const QString &path, struct stat &st)
{
    return ::lstat(local(path).constData(), &st) == 0;
}

QString reason(int error)
{
    return qt_error_string(error);
}

// Moves within one file system, never replacing what is at the target: 0 or the errno.
int moveNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = local(from);
    const QByteArray target = local(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE)
        == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that flag: a hard link never replaces either.
    if (::link(source.constData(), target.constData()) == 0) {
        if (::unlink(source.constData()) == 0)
            return 0;
        const int error = errno;
        ::unlink(target.constData());
        return error;
    }
    if (errno != EPERM && errno != EOPNOTSUPP)
        return errno;
    struct stat st;
    if (lstatPath(to, st))
        return EEXIST;
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

// Another file system: copy, make it durable, then remove the original. 0 or the errno;
// EEXIST when the target name is taken.
int copyThenRemove(const QString &from, const QString &to)
{
    const lists::Descriptor source(::open(local(from).constData(), O_RDONLY | O_CLOEXEC));
    if (source.get() < 0)
        return errno;
    struct stat st;
    if (::fstat(source.get(), &st) != 0)
        return errno;
    lists::Descriptor target(::open(local(to).constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                    st.st_mode & 07777));
    if (target.get() < 0)
        return errno;
    const auto failed = [&](int error) {
        ::close(target.release());
        ::unlink(local(to).constData());
        return error;
    };
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(source.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failed(errno);
        if (got == 0)
            break;
        if (const int error = lists::writeAll(target.get(), QByteArrayView(buffer, got)))
            return failed(error);
    }
    if (::fsync(target.get()) != 0)
        return failed(errno);
    if (::close(target.release()) != 0) {
        const int error = errno;
        ::unlink(local(to).constData());
        return error;
    }
    if (::unlink(local(from).constData()) != 0) {
        const int error = errno;
        ::unlink(local(to).constData());
        return error;
    }
    return 0;
}

// The name for the n-th try of a file name: "Name.mv3", "Name (2).mv3", ...
QString numbered(const QString &fileName, int n, const QString &tag = {})
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    const QString extension = dot > 0 ? fileName.mid(dot) : QString();
    QString name = base;
    if (!tag.isEmpty())
        name += QLatin1Char(' ') + tag;
    if (n > 1)
        name += QStringLiteral(" (%1)").arg(n);
    return name + extension;
}

// Made with mode 0700 where missing; a link, or a folder of another user's or that others can
// write, is refused: a link planted there would carry the list elsewhere.
QString makeOwnFolder(const QString &path, const QString &base)
{
    const lists::PrivateFolder folder = lists::makePrivateFolder(path, base);
    return folder.ok() ? QString() : folder.message();
}

QString dataHome()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty() || QDir::isRelativePath(home))
        home = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(home);
}

// The device a path is on, or would be on once created.
dev_t deviceOf(QString path)
{
    struct stat st;
    while (::stat(local(path).constData(), &st) != 0) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            return 0;
        path = parent;
    }
    return st.st_dev;
}

// The top directory of the file system that holds a folder.
QString topDirectory(const QString &folder, dev_t device)
{
    QString current = folder;
    for (;;) {
        const QString parent = QFileInfo(current).path();
        if (parent == current || deviceOf(parent) != device)
            return current;
        current = parent;
    }
}

struct TrashFolder
{
    QString path;
    QString top; // Path= is relative to it; empty for the home trash, which keeps absolute paths
    QString error;
};

TrashFolder homeTrash()
{
    const QString home = dataHome();
    const QString trash = home + QStringLiteral("/Trash");
    if (!QDir().mkpath(home))
        return {{}, {}, QStringLiteral("%1 cannot be made").arg(home)};
    if (const QString refused = makeOwnFolder(trash, home); !refused.isEmpty())
        return {{}, {}, refused};
    return {trash, {}, {}};
}

TrashFolder topTrash(const QString &top)
{
    const QString uid = QString::number(::getuid());
    const QString shared = top + QStringLiteral("/.Trash");
    struct stat st;
    // A shared trash counts only when an administrator made it sticky; a link is never trusted.
    if (lstatPath(shared, st) && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString own = shared + QLatin1Char('/') + uid;
        if (makeOwnFolder(own, shared).isEmpty())
            return {own, top, {}};
    }
    const QString own = top + QStringLiteral("/.Trash-") + uid;
    if (makeOwnFolder(own, top).isEmpty())
        return {own, top, {}};
    return {{}, {}, QStringLiteral("No trash folder can be made in %1").arg(top)};
}

// Reserves a name by creating its info file first, so two deletions never take one name.
TrashResult trashInto(const TrashFolder &trash, const QString &source)
{
    const QString files = trash.path + QStringLiteral("/files");
    const QString info = trash.path + QStringLiteral("/info");
    for (const QString &folder : {files, info}) {
        if (const QString refused = makeOwnFolder(folder, trash.path); !refused.isEmpty())
            return {TrashResult::Failed, {}, refused};
    }
    QString recorded = source;
    if (!trash.top.isEmpty())
        recorded = QDir(trash.top).relativeFilePath(source);
    const QByteArray record
        = "[Trash Info]\nPath=" + local(recorded).toPercentEncoding("/") + "\nDeletionDate="
          + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
          + "\n";
    const QString fileName = QFileInfo(source).fileName();
    for (int n = 1; n <= tries; ++n) {
        const QString name = numbered(fileName, n);
        const QString target = files + QLatin1Char('/') + name;
        struct stat st;
        if (lstatPath(target, st))
            continue;
        const QString infoPath = info + QLatin1Char('/') + name + QStringLiteral(".trashinfo");
        lists::Descriptor infoFile(::open(local(infoPath).constData(),
                                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                          0600));
        if (infoFile.get() < 0 && errno == EEXIST)
            continue;
        if (infoFile.get() < 0)
            return {TrashResult::Failed, {}, infoPath + QStringLiteral(": ") + reason(errno)};
        int writeError = lists::writeAll(infoFile.get(), record);
        if (::close(infoFile.release()) != 0 && writeError == 0)
            writeError = errno;
        if (writeError != 0) {
            ::unlink(local(infoPath).constData());
            return {TrashResult::Failed, {}, infoPath + QStringLiteral(": ") + reason(writeError)};
        }
        const int moved = moveNoReplace(source, target);
        if (moved == 0)
            return {TrashResult::Trashed, target, {}};
        ::unlink(local(infoPath).constData());
        if (moved != EEXIST)
            return {TrashResult::Failed, {}, reason(moved)};
    }
    return {TrashResult::Failed, {}, reason(EEXIST)};
}

bool isWithin(const QString &path, const QString &folder)
{
    const QString inner = QFileInfo(path).absoluteFilePath();
    return inner == folder || inner.startsWith(folder + QLatin1Char('/'));
}

TrashResult keepInBackup(const QString &source, const QString &sourceFolder)
{
    const QString backup = QDir::cleanPath(deletedListsDirectory());
    // The catalogue reads the list folder, and the list folder may be synced elsewhere.
    if (isWithin(backup, sourceFolder))
        return {
            TrashResult::Failed, {}, QStringLiteral("The backup folder lies in the list folder")};
    if (const QString refused = makeOwnFolder(backup, stateHome()); !refused.isEmpty())
        return {TrashResult::Failed, {}, refused};
    const QString fileName = QFileInfo(source).fileName();
    const QString stamp
        = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    for (int n = 0; n <= tries; ++n) {
        const QString name = n == 0 ? fileName : numbered(fileName, n, stamp);
        const QString target = backup + QLatin1Char('/') + name;
        int moved = moveNoReplace(source, target);
        if (moved == EXDEV)
            moved = copyThenRemove(source, target);
        if (moved == 0)
            return {TrashResult::KeptInBackup, target, {}};
        if (moved != EEXIST)
            return {TrashResult::Failed, {}, target + QStringLiteral(": ") + reason(moved)};
    }
    return {TrashResult::Failed, {}, reason(EEXIST)};
}

} // namespace

TrashResult moveListToTrash(const QString &path)
{
    const QFileInfo given(path);
    struct stat st;
    if (!lstatPath(given.absoluteFilePath(), st))
        return {TrashResult::Failed, {}, reason(errno)};
    if (S_ISDIR(st.st_mode))
        return {TrashResult::Failed, {}, reason(EISDIR)};
    // The real folder, so the trash records where a restore must put the file back.
    const QString folder = QFileInfo(given.absolutePath()).canonicalFilePath();
    const QString source = folder + QLatin1Char('/') + given.fileName();

    TrashFolder trash;
    if (deviceOf(dataHome()) == st.st_dev)
        trash = homeTrash();
    else
        trash = topTrash(topDirectory(folder, st.st_dev));
    QString trashError = trash.error;
    if (!trash.path.isEmpty()) {
        TrashResult trashed = trashInto(trash, source);
        if (trashed.status == TrashResult::Trashed)
            return trashed;
        trashError = trashed.error;
    }
    TrashResult kept = keepInBackup(source, folder);
    if (kept.status == TrashResult::KeptInBackup)
        kept.error = trashError;
    else
        kept.error = trashError + QStringLiteral("; ") + kept.error;
    return kept;
}

} // namespace platform
