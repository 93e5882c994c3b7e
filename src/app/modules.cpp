#include "app/modules.h"

#include "app/commandline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

QString userName(uid_t uid)
{
    const passwd *entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

QString linkMessage(const QString &shown)
{
    //: pt_BR: %1 é um link, que não é seguido
    return platform::terminalText(QT_TRANSLATE_NOOP("commandline", "%1 is a link, not followed"))
        .arg(shown);
}

/** Why what was opened as shown may not stand on a module's path, or nothing. */
QString distrust(const struct stat &info, const QString &shown, bool last)
{
    if (S_ISLNK(info.st_mode))
        return linkMessage(shown);
    if (info.st_uid != 0 && info.st_uid != ::geteuid())
        //: pt_BR: %1 pertence a outro usuário (%2)
        return platform::terminalText(
                   QT_TRANSLATE_NOOP("commandline", "%1 belongs to another user (%2)"))
            .arg(shown, userName(info.st_uid));
    if (!last && !S_ISDIR(info.st_mode))
        return shown + QStringLiteral(": ") + qt_error_string(ENOTDIR);
    if (last && !S_ISREG(info.st_mode))
        //: pt_BR: %1 não é um arquivo comum
        return platform::terminalText(QT_TRANSLATE_NOOP("commandline", "%1 is not a regular file"))
            .arg(shown);
    // In a root's folder with the sticky bit, no one else may replace what is ours or root's.
    const bool othersWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (othersWrite && (last || info.st_uid != 0 || !(info.st_mode & S_ISVTX)))
        //: pt_BR: outros podem gravar em %1
        return platform::terminalText(QT_TRANSLATE_NOOP("commandline", "others may write in %1"))
            .arg(shown);
    return {};
}

} // namespace

int openTrusted(const QString &path, QString *problem)
{
    const QString clean = QDir::cleanPath(path);
    if (!clean.startsWith(u'/')) {
        *problem = path + QStringLiteral(": ") + qt_error_string(EINVAL);
        return -1;
    }
    const QStringList names = clean.split(u'/', Qt::SkipEmptyParts);
    QString shown = QStringLiteral("/");
    int opened = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (qsizetype i = 0; opened >= 0; ++i) {
        const bool last = i == names.size();
        struct stat info = {};
        if (::fstat(opened, &info) != 0) {
            *problem = shown + QStringLiteral(": ") + qt_error_string(errno);
            break;
        }
        *problem = distrust(info, shown, last);
        if (!problem->isEmpty())
            break;
        if (last)
            return opened;
        // A folder is held as a path, never read; the module is opened to be read, and a FIFO
        // put in its place does not hold the program up.
        const int flags = i + 1 == names.size() ? O_RDONLY | O_NONBLOCK | O_NOCTTY : O_PATH;
        const int next = ::openat(opened, QFile::encodeName(names.at(i)).constData(),
                                  flags | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        ::close(opened);
        opened = next;
        shown = QDir(shown).filePath(names.at(i));
        if (opened < 0) {
            *problem = error == ELOOP ? linkMessage(shown)
                                      : shown + QStringLiteral(": ") + qt_error_string(error);
        }
    }
    if (opened >= 0)
        ::close(opened);
    return -1;
}

namespace {

/** Where a module of the program is: installed as the path from the program's folder says. */
QString modulePath(const char *installed)
{
    const QString fileName = QFileInfo(QString::fromUtf8(installed)).fileName();
#ifdef MOLVANE_MODULE_VARIABLE
    if (qEnvironmentVariableIsSet(MOLVANE_MODULE_VARIABLE)) {
        // The modules of a build tree lie side by side.
        const QFileInfo window(qEnvironmentVariable(MOLVANE_MODULE_VARIABLE));
        return QDir(window.absolutePath()).filePath(fileName);
    }
#endif
    // Beside the program's libraries, as installed.
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return QDir(QFileInfo(self).absolutePath()).filePath(QString::fromUtf8(installed));
}

/**
 * The module at path, opened as openTrusted() does and loaded from that descriptor, where its
 * build id (the string buildIdName names) is this program's; the symbol entryName, or null
 * with the reason in problem. A module loaded stays for the program's life.
 */
void *loadEntry(const QString &path, const char *buildIdName, const char *entryName,
                QString *problem)
{
    const int descriptor = openTrusted(path, problem);
    if (descriptor < 0)
        return nullptr;
    // Loaded from what was checked: the name may lead elsewhere by now.
    QLibrary module(QStringLiteral("/proc/self/fd/%1").arg(descriptor));
    module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    const bool loaded = module.load();
    ::close(descriptor);
    if (!loaded) {
        *problem = module.errorString();
        return nullptr;
    }
    const auto *buildId = reinterpret_cast<const char *>(module.resolve(buildIdName));
    if (!buildId || std::strcmp(buildId, MOLVANE_BUILD_ID) != 0) {
        //: pt_BR: %1 vem de outra compilação (%2; este programa é %3)
        *problem = platform::terminalText(
                       QT_TRANSLATE_NOOP("commandline",
                                         "%1 comes from another build (%2; this program is %3)"))
                       .arg(QDir::cleanPath(path),
                            buildId ? QString::fromLatin1(buildId) : QStringLiteral("?"),
                            QStringLiteral(MOLVANE_BUILD_ID));
        return nullptr;
    }
    void *entry = reinterpret_cast<void *>(module.resolve(entryName));
    if (!entry)
        *problem = module.errorString();
    return entry;
}

template <typename Entry> Entry loadBusEntry(const char *entryName, QString *problem)
{
    return reinterpret_cast<Entry>(loadEntry(modulePath(MOLVANE_BUS_MODULE_INSTALLED),
                                             MOLVANE_BUS_BUILD_ID, entryName, problem));
}

} // namespace

WindowEntry loadWindowModule(QString *problem)
{
    QString path;
#ifdef MOLVANE_MODULE_VARIABLE
    if (qEnvironmentVariableIsSet(MOLVANE_MODULE_VARIABLE))
        path = QFileInfo(qEnvironmentVariable(MOLVANE_MODULE_VARIABLE)).absoluteFilePath();
#endif
    if (path.isEmpty())
        path = modulePath(MOLVANE_WINDOW_MODULE_INSTALLED);
    return reinterpret_cast<WindowEntry>(
        loadEntry(path, MOLVANE_WINDOW_BUILD_ID, MOLVANE_WINDOW_ENTRY, problem));
}

BusWindowEntry loadBusWindow(QString *problem)
{
    return loadBusEntry<BusWindowEntry>(MOLVANE_BUS_WINDOW, problem);
}

BusSearchEntry loadBusSearchProvider(QString *problem)
{
    return loadBusEntry<BusSearchEntry>(MOLVANE_BUS_SEARCH_PROVIDER, problem);
}

} // namespace app
