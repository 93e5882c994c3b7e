/*
 * Settles which folder a run keeps its lists in, and tells why a folder cannot hold them. A folder
 * from the command line is taken as given; a remembered one must pass chosenFolderProblem(), which
 * asks pseudoFileSystemOf() before it tries stat and access; otherwise the program's own folder or
 * the per-user one serves. Nothing is cached, so an answer holds only for the moment of the call.
 */
#include "app/listdirectory.h"

#include "buildinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

// An installed program shares its folder with every other program; root could even write
// there, so writability alone does not tell.
bool isInstalledLocation(const QString &dir)
{
    // Links are resolved on both sides, so where /bin is a link to /usr/bin either spelling
    // matches.
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    for (const QString &binDir :
         {QString::fromUtf8(buildinfo::installBinDir), QStringLiteral("/usr/bin"),
          QStringLiteral("/usr/local/bin"), QStringLiteral("/bin")}) {
        if (canonical == QFileInfo(binDir).canonicalFilePath())
            return true;
    }
    return false;
}

} // namespace

QString listDirectory()
{
    QString programDir = QCoreApplication::applicationDirPath();
    if (QFileInfo(programDir).isWritable() && !isInstalledLocation(programDir))
        return programDir;
    // The path is built from the application's names, so these must be set before the call.
    QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataDir);
    return dataDir;
}

QString listDirectory(const QString &commandLineFolder, const std::optional<QString> &chosen)
{
    if (!commandLineFolder.isEmpty())
        return commandLineFolder;
    // A chosen folder that is gone (a drive not mounted yet) is not made again here.
    if (chosen && !chosenFolderProblem(*chosen))
        return QDir(*chosen).absolutePath();
    return listDirectory();
}

std::optional<QString> chosenFolderProblem(const QString &folder)
{
    // Asked first, since a folder on such a file system may well pass the checks below.
    if (const std::optional<QString> pseudo = pseudoFileSystemOf(folder))
        return *pseudo;
    const QByteArray native = QFile::encodeName(QDir(folder).absolutePath());
    // stat follows links, so a link to a folder counts as a folder.
    struct stat info = {};
    if (::stat(native.constData(), &info) != 0)
        return qt_error_string(errno);
    if (!S_ISDIR(info.st_mode))
        return qt_error_string(ENOTDIR);
    // Without X_OK the files inside could not be reached, even in a folder that can be listed.
    if (::access(native.constData(), R_OK | W_OK | X_OK) != 0)
        return qt_error_string(errno);
    return std::nullopt;
}

namespace {

// devtmpfs tells statfs it is tmpfs: only the mount table says which of the two it is.
QString mountTypeOf(dev_t device)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    const QByteArray id
        = QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    // Read whole: the kernel gives the table a size of 0, so it is never "at its end" early.
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // The optional fields before the dash vary in number, so the type is found from the dash:
        // in "24 30 0:6 / /dev rw shared:2 - devtmpfs udev rw" the dash is field 7 and the type
        // field 8.
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() > 2 && fields.at(2) == id && dash > 0 && dash + 1 < fields.size())
            return QString::fromUtf8(fields.at(dash + 1));
    }
    return {};
}

} // namespace

std::optional<QString> pseudoFileSystemOf(const QString &folder)
{
    QString existing = QDir::cleanPath(QDir(folder).absolutePath());
    struct statfs system = {};
    // Climbs to the nearest path that exists: /proc/a/b, then /proc/a, then /proc, which answers
    // as proc. Errors other than a missing or non-folder part end the search without an answer.
    while (::statfs(QFile::encodeName(existing).constData(), &system) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            return std::nullopt;
        const QString above = QFileInfo(existing).path();
        // The root is its own parent, so the climb ends there.
        if (above == existing)
            return std::nullopt;
        existing = above;
    }
    struct Kind
    {
        decltype(system.f_type) magic;
        const char *name;
    };
    static constexpr Kind kinds[] = {
        {PROC_SUPER_MAGIC, "proc"},     {SYSFS_MAGIC, "sysfs"},
        {DEVPTS_SUPER_MAGIC, "devpts"}, {DEBUGFS_MAGIC, "debugfs"},
        {TRACEFS_MAGIC, "tracefs"},     {SECURITYFS_MAGIC, "securityfs"},
        {CGROUP_SUPER_MAGIC, "cgroup"}, {CGROUP2_SUPER_MAGIC, "cgroup2"},
        {BPF_FS_MAGIC, "bpf"},          {PSTOREFS_MAGIC, "pstore"},
        {EFIVARFS_MAGIC, "efivarfs"},   {BINFMTFS_MAGIC, "binfmt_misc"},
    };
    for (const Kind &kind : kinds) {
        if (system.f_type == kind.magic)
            return QString::fromLatin1(kind.name);
    }
    if (system.f_type == TMPFS_MAGIC || system.f_type == RAMFS_MAGIC) {
        struct stat info = {};
        // Asks about the path that statfs answered for, as the folder itself may not exist. An
        // ordinary tmpfs falls through to nothing.
        if (::stat(QFile::encodeName(existing).constData(), &info) == 0
            && mountTypeOf(info.st_dev) == u"devtmpfs")
            return QStringLiteral("devtmpfs");
    }
    return std::nullopt;
}

} // namespace platform
