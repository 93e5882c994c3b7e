#include "lists/versionhistory.h"

#include "lists/descriptor.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lists {

namespace {

constexpr qsizetype keyLength = 32;
constexpr qsizetype timeLength = 16;
const QLatin1String suffix(".version");
const QLatin1String temporaryPrefix(".new-");
constexpr qint64 dayMsecs = 24 * 60 * 60 * 1000;

QString hexHash(QByteArrayView bytes)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(keyLength));
}

QString listKey(const QString &listPath)
{
    // The path is made absolute and cleaned before hashing, so "/a/../b/x" and "/b/x" share one
    // key. Links are not resolved: a list reached through a link has a key of its own.
    return hexHash(QDir::cleanPath(QFileInfo(listPath).absoluteFilePath()).toUtf8());
}

QString fileName(const QString &key, qint64 msecs, const QString &hash)
{
    // Zeros pad the time to 16 digits: 1700000000000 becomes 0001700000000000. The whole name is
    // then 32 + 1 + 16 + 1 + 32 + 8 = 90 characters.
    return key + QLatin1Char('-')
           + QStringLiteral("%1").arg(msecs, timeLength, 10, QLatin1Char('0')) + QLatin1Char('-')
           + hash + suffix;
}

bool isHex(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        // Lower case only, as toHex() writes it.
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString keepFailed(int error)
{
    //: pt_BR: Não foi possível guardar uma versão da lista: %1
    return QCoreApplication::translate("lists", "A version of the list cannot be kept: %1")
        .arg(systemError(error));
}

// Reads at most `limit` bytes of a regular file in the folder, never through a link.
std::optional<QByteArray> readAt(int folder, const QString &name, qint64 limit, bool whole)
{
    // O_NONBLOCK keeps the open from waiting on a pipe that stands under this name; the regular
    // file check then turns it away.
    const Descriptor fd(::openat(folder, QFile::encodeName(name).constData(),
                                 O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat info = {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // A caller that wants the whole file gets nothing rather than the first part of one that is
    // too large.
    if (whole && info.st_size > limit)
        return std::nullopt;
    QByteArray bytes(qsizetype(std::min<qint64>(info.st_size, limit)), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file ended sooner than its size said. For a partial read, what arrived
        // until then is still returned.
        if (n <= 0)
            break;
        got += n;
    }
    if (whole && got != info.st_size)
        return std::nullopt;
    bytes.truncate(got);
    return bytes;
}

} // namespace

VersionHistory::VersionHistory(const QString &folder, std::function<QDateTime()> now)
    : m_folder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
    , m_now(std::move(now))
{
}

// Returns a descriptor that the caller must close, or -1 with the reason in `error`. The folder is
// made when it is missing, so even a call that only reads may create it.
int VersionHistory::openFolder(QString *error) const
{
    const QByteArray path = QFile::encodeName(m_folder);
    struct stat info = {};
    // lstat() sees a link itself, so a link that points nowhere counts as present and is left for
    // open() to refuse.
    if (::lstat(path.constData(), &info) != 0 && errno == ENOENT) {
        const QString parent = QFileInfo(m_folder).absolutePath();
        // EEXIST from mkdir() means that something took the name since the lstat(). That is no
        // failure yet: the checks below decide whether it can be used.
        if ((!QDir().mkpath(parent) || ::mkdir(path.constData(), 0700) != 0) && errno != EEXIST) {
            //: pt_BR: A pasta do histórico %1 não pode ser criada: %2
            *error
                = QCoreApplication::translate("lists", "The history folder %1 cannot be made: %2")
                      .arg(m_folder, systemError(errno));
            return -1;
        }
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A link or a file at the path ends in one of these two codes, depending on the system, so
        // both give the same message.
        if (errno == ELOOP || errno == ENOTDIR) {
            //: pt_BR: A pasta do histórico %1 não é uma pasta (é um atalho ou um arquivo)
            *error = QCoreApplication::translate(
                         "lists", "The history folder %1 is not a folder (a link or a file)")
                         .arg(m_folder);
        } else {
            //: pt_BR: A pasta do histórico %1 não pode ser aberta: %2
            *error
                = QCoreApplication::translate("lists", "The history folder %1 cannot be opened: %2")
                      .arg(m_folder, systemError(errno));
        }
        return -1;
    }
    // Asks about the opened descriptor, not the path, so the folder checked is the one the callers
    // go on to use.
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
        ::close(fd);
        //: pt_BR: A pasta do histórico %1 pertence a outro usuário
        *error
            = QCoreApplication::translate("lists", "The history folder %1 belongs to another user")
                  .arg(m_folder);
        return -1;
    }
    // Any right of the group or of others is refused, reading included: mode 750 leaves 050 here.
    // The mode is reported, not changed.
    if ((info.st_mode & 077) != 0) {
        ::close(fd);
        //: pt_BR: Outros usuários podem abrir a pasta do histórico %1 (modo %2; precisa ser 700)
        *error
            = QCoreApplication::translate(
                  "lists", "Other users may open the history folder %1 (mode %2; it must be 700)")
                  .arg(m_folder)
                  .arg(info.st_mode & 0777, 3, 8, QLatin1Char('0'));
        return -1;
    }
    return fd;
}

HistoryResult VersionHistory::check() const
{
    QString error;
    const int fd = openFolder(&error);
    if (fd < 0)
        return {false, error};
    ::close(fd);
    return {true, {}};
}

std::optional<VersionHistory::Entry> VersionHistory::entryNamed(const QString &name)
{
    constexpr qsizetype length = keyLength + 1 + timeLength + 1 + keyLength;
    if (name.size() != length + suffix.size() || !name.endsWith(suffix))
        return std::nullopt;
    const QStringView view(name);
    const QStringView key = view.left(keyLength);
    const QStringView time = view.mid(keyLength + 1, timeLength);
    const QStringView hash = view.mid(keyLength + 1 + timeLength + 1, keyLength);
    bool number = false;
    const qint64 msecs = time.toLongLong(&number);
    if (!number || !isHex(key) || !isHex(hash) || view.at(keyLength) != u'-'
        || view.at(keyLength + 1 + timeLength) != u'-') {
        return std::nullopt;
    }
    return Entry{name, key.toString(), msecs, hash.toString(), 0};
}

QList<VersionHistory::Entry> VersionHistory::entries(int folder) const
{
    QList<Entry> found;
    const int listing = ::dup(folder);
    DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return found;
    }
    ::rewinddir(dir);
    while (const dirent *entry = ::readdir(dir)) {
        std::optional<Entry> version = entryNamed(QFile::decodeName(entry->d_name));
        if (!version)
            continue;
        struct stat info = {};
        if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(info.st_mode)) {
            continue;
        }
        version->bytes = qint64(info.st_size);
        found.append(*version);
    }
    ::closedir(dir);
    return found;
}

qint64 VersionHistory::ageReference(const QList<Entry> &all, qint64 now) const
{
    if (!m_firstReference) {
        // A clock well past every version kept may have jumped (a wrong clock, a resume from a
        // long sleep) as well as time passed: no age is counted beyond a day past the newest.
        qint64 newest = std::numeric_limits<qint64>::min();
        for (const Entry &entry : all)
            newest = std::max(newest, entry.msecs);
        m_firstReference = all.isEmpty() ? now : std::min(now, newest + dayMsecs);
        m_inUse.start();
    }
    // From then on, by the time this history has been in use (which a suspend leaves out).
    return std::min(now, *m_firstReference + m_inUse.elapsed());
}

void VersionHistory::prune(int folder, qint64 reference, QList<Entry> all)
{
    std::sort(all.begin(), all.end(), [](const Entry &a, const Entry &b) {
        return a.msecs > b.msecs; // the newest first
    });
    const qint64 oldest = reference - maxAgeDays * dayMsecs;
    qint64 total = 0;
    for (const Entry &entry : std::as_const(all)) {
        total += entry.bytes;
        if (entry.msecs < oldest || total > maxBytes)
            ::unlinkat(folder, QFile::encodeName(entry.name).constData(), 0);
    }
}

HistoryResult VersionHistory::keep(const QString &listPath, const QString &text)
{
    return keep(listPath, text, m_now());
}

HistoryResult VersionHistory::keep(const QString &listPath, const QString &text,
                                   const QDateTime &now)
{
    return keepUtf8(listPath, text.toUtf8(), now);
}

HistoryResult VersionHistory::keepUtf8(const QString &listPath, QByteArrayView bytes,
                                       const QDateTime &now)
{
    // Sync tools would spread versions kept beside the lists.
    const QString listFolder = QDir::cleanPath(QFileInfo(listPath).absolutePath());
    if (m_folder == listFolder || m_folder.startsWith(listFolder + QLatin1Char('/'))) {
        //: pt_BR: O histórico não pode ficar na pasta das listas
        return {false, QCoreApplication::translate(
                           "lists", "The history cannot be kept in the lists folder")};
    }
    QString error;
    const Descriptor folder(openFolder(&error));
    if (folder.get() < 0)
        return {false, error};
    if (bytes.size() > maxBytes) {
        //: pt_BR: A lista é grande demais para o seu histórico
        return {false,
                QCoreApplication::translate("lists", "The list is too large for its history")};
    }
    const QString key = listKey(listPath);
    const QString hash = hexHash(bytes);
    QList<Entry> all = entries(folder.get());
    const qint64 reference = ageReference(all, now.toMSecsSinceEpoch());
    // Never before a version kept earlier, so that the order of keeping stays the order of
    // the times, whatever the clock did meanwhile.
    qint64 stamp = now.toMSecsSinceEpoch();
    for (const Entry &entry : all)
        stamp = std::max(stamp, entry.msecs + 1);
    const QByteArray name = QFile::encodeName(fileName(key, stamp, hash));

    // A version cut short, as a power cut may leave one that was never synced, is not that
    // text: it goes, and the text is written anew.
    all.removeIf([&](const Entry &entry) {
        const bool cutShort
            = entry.list == key && entry.hash == hash && entry.bytes != qint64(bytes.size());
        if (cutShort)
            ::unlinkat(folder.get(), QFile::encodeName(entry.name).constData(), 0);
        return cutShort;
    });
    // The folder as just listed, with this version in it, is what is pruned.
    for (Entry &entry : all) {
        if (entry.list != key || entry.hash != hash)
            continue;
        // Renaming never follows a link at the new name: it replaces the link itself.
        if (::renameat(folder.get(), QFile::encodeName(entry.name).constData(), folder.get(),
                       name.constData())
            != 0) {
            return {false, keepFailed(errno)};
        }
        entry.name = QFile::decodeName(name);
        entry.msecs = stamp;
        prune(folder.get(), reference, std::move(all));
        return {true, {}};
    }

    const QByteArray temporary = QFile::encodeName(
        temporaryPrefix + QString::number(QRandomGenerator::global()->generate64(), 16));
    const int fd = ::openat(folder.get(), temporary.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return {false, keepFailed(errno)};
    int writeError = ::fchmod(fd, 0600) == 0 ? writeAll(fd, bytes) : errno;
    if (writeError == 0 && m_synced && ::fsync(fd) != 0)
        writeError = errno;
    const bool written = writeError == 0;
    ::close(fd);
    if (!written
        || ::renameat(folder.get(), temporary.constData(), folder.get(), name.constData()) != 0) {
        const int failure = written ? errno : writeError;
        ::unlinkat(folder.get(), temporary.constData(), 0);
        return {false, keepFailed(failure)};
    }
    all.append({QFile::decodeName(name), key, stamp, hash, qint64(bytes.size())});
    prune(folder.get(), reference, std::move(all));
    return {true, {}};
}

QString VersionHistory::hashOf(const QString &text)
{
    return hexHash(text.toUtf8());
}

QList<ListVersion> VersionHistory::versions(const QString &listPath, FirstLines firstLines) const
{
    QString error;
    const Descriptor folder(openFolder(&error));
    QList<ListVersion> found;
    if (folder.get() < 0)
        return found;
    const QString key = listKey(listPath);
    const QList<Entry> all = entries(folder.get());
    const qint64 oldest = ageReference(all, m_now().toMSecsSinceEpoch()) - maxAgeDays * dayMsecs;
    for (const Entry &entry : all) {
        if (entry.list != key || entry.msecs < oldest)
            continue;
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(entry.msecs);
        if (firstLines == Without) {
            found.append({entry.name, time, {}, entry.bytes, entry.hash});
            continue;
        }
        // Enough of the start for the first lines, even of long ones.
        const std::optional<QByteArray> start = readAt(folder.get(), entry.name, 4096, false);
        if (!start)
            continue;
        QStringList lines = QString::fromUtf8(*start).split(QLatin1Char('\n'));
        if (lines.size() > shownLines)
            lines.resize(shownLines);
        for (QString &line : lines) {
            if (line.endsWith(u'\r'))
                line.chop(1);
        }
        found.append({entry.name, time, lines, entry.bytes, entry.hash});
    }
    std::sort(found.begin(), found.end(),
              [](const ListVersion &a, const ListVersion &b) { return a.time > b.time; });
    return found;
}

std::optional<QString> VersionHistory::read(const QString &listPath, const QString &id) const
{
    const std::optional<QByteArray> bytes = readUtf8(listPath, id);
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

std::optional<QByteArray> VersionHistory::readUtf8(const QString &listPath, const QString &id) const
{
    QString error;
    const Descriptor folder(openFolder(&error));
    if (folder.get() < 0 || id.contains(QLatin1Char('/')))
        return std::nullopt;
    // Known by its name alone: the file itself is checked as it is read.
    const std::optional<Entry> entry = entryNamed(id);
    if (!entry || entry->list != listKey(listPath))
        return std::nullopt;
    std::optional<QByteArray> bytes = readAt(folder.get(), entry->name, maxBytes, true);
    // A version cut short or changed since is not that version.
    if (!bytes || hexHash(*bytes) != entry->hash)
        return std::nullopt;
    return bytes;
}

HistoryResult VersionHistory::rename(const QString &fromPath, const QString &toPath)
{
    QString error;
    const Descriptor folder(openFolder(&error));
    if (folder.get() < 0)
        return {false, error};
    const QString from = listKey(fromPath);
    const QString to = listKey(toPath);
    // Needed before the loop: with equal keys, each version would find itself as already held and
    // be deleted.
    if (from == to)
        return {true, {}};
    // This listing is taken once, so the loop does not see the names it changes.
    const QList<Entry> all = entries(folder.get());
    for (const Entry &entry : all) {
        if (entry.list != from)
            continue;
        // A text the new name already holds stays once, at its own time.
        const bool held = std::any_of(all.begin(), all.end(), [&](const Entry &other) {
            return other.list == to && other.hash == entry.hash;
        });
        if (held) {
            ::unlinkat(folder.get(), QFile::encodeName(entry.name).constData(), 0);
            continue;
        }
        // The time is carried over, so a renamed list's versions keep their order and their age.
        const QByteArray name = QFile::encodeName(fileName(to, entry.msecs, entry.hash));
        if (::renameat(folder.get(), QFile::encodeName(entry.name).constData(), folder.get(),
                       name.constData())
            != 0) {
            // Versions moved before the failure stay under the new key. The rest still carry the
            // old one, so calling again continues with them.
            return {false, keepFailed(errno)};
        }
    }
    return {true, {}};
}

} // namespace lists
