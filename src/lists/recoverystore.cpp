#include "lists/recoverystore.h"

#include "lists/descriptor.h"

#include "lists/listfile.h"
#include "lists/listname.h"
#include "lists/syncnames.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lists {

namespace {

constexpr QByteArrayView magicBefore = "Molvane recovery copy 1\n"; // no base recorded
// Saves write this one, and reading takes both. The two lines must stay equally long, since
// decodeCopy() finds the path by the size of this one whichever it met.
constexpr QByteArrayView magic = "Molvane recovery copy 2\n";
const QLatin1String suffix(".recovery");
// A save in progress, never a copy; left behind only by a kill in the middle of one.
const QLatin1String temporaryMark(".recovery-");

// Resolves "." and ".." by text alone, without following links, so a list reached through a link
// has a copy apart from the one under its real path.
QString absolute(const QString &listPath)
{
    return QDir::cleanPath(QFileInfo(listPath).absoluteFilePath());
}

QByteArray hexHash(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray encodeBase(const RecoveryBase &base)
{
    switch (base.state) {
    case RecoveryBase::Held:
        return "base " + QByteArray::number(base.size) + ' ' + base.hash;
    case RecoveryBase::Missing:
        return "base missing";
    case RecoveryBase::Unknown:
        break;
    }
    return "base unknown";
}

// Nothing means a malformed line, while a base of state Unknown is a valid answer. A held file
// reads "base 12 " and 64 hash characters; only their number is checked, as a wrong hash simply
// matches no file later.
std::optional<RecoveryBase> decodeBase(const QByteArray &line)
{
    const QList<QByteArray> words = line.split(' ');
    if (words.size() == 2 && words.at(0) == "base" && words.at(1) == "missing")
        return RecoveryBase{RecoveryBase::Missing, 0, {}};
    if (words.size() == 2 && words.at(0) == "base" && words.at(1) == "unknown")
        return RecoveryBase{};
    bool counted = false;
    // value() gives an empty array where there is no second word, so the count fails instead of
    // the index.
    const qint64 size = words.value(1).toLongLong(&counted);
    if (words.size() != 3 || words.at(0) != "base" || !counted || size < 0
        || words.at(2).size() != 64)
        return std::nullopt;
    return RecoveryBase{RecoveryBase::Held, size, words.at(2)};
}

// The header: the magic line, the list's path percent-encoded on one line, what its file held,
// then the text's length in bytes and its hash; the text follows.
QByteArray encodeCopy(const QString &listPath, const QString &text, const RecoveryBase &base)
{
    const QByteArray body = text.toUtf8();
    QByteArray copy = magic.toByteArray();
    // Percent-encoding turns a line end within the path into %0A, so the path cannot break the
    // header's lines.
    copy += listPath.toUtf8().toPercentEncoding("/") + '\n';
    copy += encodeBase(base) + '\n';
    copy += QByteArray::number(body.size()) + ' ' + hexHash(body) + '\n';
    copy += body;
    return copy;
}

// Takes the header line by line from the front and treats all after its last line end as text, so
// the text may hold line ends itself. A copy of the older kind has no base line, and its base
// stays as a default one.
std::optional<RecoveryCopy> decodeCopy(const QByteArray &copy)
{
    const bool recordsBase = copy.startsWith(magic);
    if (!recordsBase && !copy.startsWith(magicBefore))
        return std::nullopt;
    const qsizetype pathStart = magic.size();
    const qsizetype pathEnd = copy.indexOf('\n', pathStart);
    if (pathEnd < 0)
        return std::nullopt;
    RecoveryBase base;
    qsizetype sumStart = pathEnd + 1;
    if (recordsBase) {
        const qsizetype baseEnd = copy.indexOf('\n', sumStart);
        if (baseEnd < 0)
            return std::nullopt;
        const std::optional<RecoveryBase> recorded
            = decodeBase(copy.mid(sumStart, baseEnd - sumStart));
        if (!recorded)
            return std::nullopt;
        base = *recorded;
        sumStart = baseEnd + 1;
    }
    const qsizetype sumEnd = copy.indexOf('\n', sumStart);
    if (sumEnd < 0)
        return std::nullopt;
    const QList<QByteArray> sum = copy.mid(sumStart, sumEnd - sumStart).split(' ');
    if (sum.size() != 2)
        return std::nullopt;
    bool counted = false;
    const qsizetype length = sum.at(0).toLongLong(&counted);
    const QByteArray body = copy.mid(sumEnd + 1);
    // A copy cut short fails on the length, and one altered at the same length fails on the hash.
    if (!counted || length != body.size() || sum.at(1) != hexHash(body))
        return std::nullopt;
    const QString path = QString::fromUtf8(
        QByteArray::fromPercentEncoding(copy.mid(pathStart, pathEnd - pathStart)));
    // A relative path would mean another file whenever the working directory differs.
    if (path.isEmpty() || QDir::isRelativePath(path))
        return std::nullopt;
    return RecoveryCopy{path, QString::fromUtf8(body), base, {}};
}

// A link in the copy's place is never followed, and a FIFO never waited on.
std::optional<RecoveryCopy> readCopy(const QString &file)
{
    const Descriptor in(::open(QFile::encodeName(file).constData(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // Measured through the open descriptor, so what is checked here is the very file read below,
    // even if the name is given to another meanwhile.
    struct stat st;
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)
        || st.st_size > RecoveryStore::maxCopySize)
        return std::nullopt;
    QByteArray bytes;
    // Read at most the limit: the file may have grown since it was measured.
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        bytes.append(buffer, got);
        // Checked after each piece, so a growing file costs at most the limit and one buffer of
        // memory.
        if (bytes.size() > RecoveryStore::maxCopySize)
            return std::nullopt;
    }
    std::optional<RecoveryCopy> copy = decodeCopy(bytes);
    // The header holds no time; the file's modification time stands for it, in whole seconds.
    if (copy)
        copy->saved = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
    return copy;
}

// Writes `bytes` as `name` in `folder`: under a new name made with O_EXCL and O_NOFOLLOW,
// synced, then renamed over `name`, which a link there cannot redirect. 0 or the errno.
int replaceFileIn(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const Descriptor dir(::open(QFile::encodeName(folder).constData(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.get() < 0)
        return errno;
    const QByteArray target = QFile::encodeName(name);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        // For "ab12.recovery" this makes a name like ".ab12.recovery-1f3c". It does not end in
        // ".recovery", so pending() does not take it for a copy, yet its mark lets pending() find
        // and remove it once stale.
        temporary = '.' + target.chopped(suffix.size()) + temporaryMark.data()
                    + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        fd = ::openat(dir.get(), temporary.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name already taken is worth another random number; other errors would come back
        // the same.
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    Descriptor file(fd);
    // The error comes in by value, read from errno before close() and unlinkat() can change it.
    const auto failed = [&](int error) {
        ::close(file.release());
        ::unlinkat(dir.get(), temporary.constData(), 0);
        return error;
    };
    if (const int error = writeAll(file.get(), bytes))
        return failed(error);
    // The bytes must reach the disk before the rename, or a crash could leave the copy's name on
    // an incomplete file in place of the good old one.
    if (::fsync(file.get()) != 0)
        return failed(errno);
    if (::close(file.release()) != 0) {
        const int error = errno;
        ::unlinkat(dir.get(), temporary.constData(), 0);
        return error;
    }
    if (::renameat(dir.get(), temporary.constData(), dir.get(), target.constData()) != 0) {
        const int error = errno;
        ::unlinkat(dir.get(), temporary.constData(), 0);
        return error;
    }
    ::fsync(dir.get());
    return 0;
}

// A group of the user's own (Debian gives each user one) is no other user.
bool groupIsOnlyMine(gid_t group)
{
    // Asked only about folders the group may write in. A group that is not the process's own, or a
    // failed lookup, counts as shared; an empty member list counts as the user's own.
    if (group != ::getegid())
        return false;
    const struct group *entry = ::getgrgid(group);
    const struct passwd *me = ::getpwuid(::geteuid());
    if (!entry || !me)
        return false;
    for (char **member = entry->gr_mem; *member; ++member) {
        if (qstrcmp(*member, me->pw_name) != 0)
            return false;
    }
    return true;
}

} // namespace

RecoveryBase RecoveryBase::of(bool exists, const QByteArray &bytes)
{
    if (!exists)
        return {Missing, 0, {}};
    return {Held, bytes.size(), hexHash(bytes)};
}

// The order matters: equal text needs no recovery whatever the base says, and only then does the
// base tell whether the file is still the one the copy started from. Restore needs that proof for
// a present file; without it the copy goes aside.
RecoveryOffer offerFor(const RecoveryCopy &copy)
{
    const QFileInfo info(copy.listPath);
    const bool present = info.isFile();
    ListFile file;
    if (present)
        file = readListFile(copy.listPath);
    else
        file.exists = false;
    // Compares with the text that loading gives, not with the file's raw bytes.
    if (present && loadedText(file.lines).text == copy.text)
        return RecoveryOffer::Drop;
    if (!present) {
        // The default list stands in the catalogue with or without its file.
        if (isDefaultFile(info.fileName()))
            return copy.base.state == RecoveryBase::Held ? RecoveryOffer::AsideDeleted
                                                         : RecoveryOffer::Restore;
        return RecoveryOffer::AsideDeleted;
    }
    // A copy that recorded nothing could be older than the file: kept apart, nothing is lost.
    if (copy.base.state == RecoveryBase::Held && copy.base == RecoveryBase::of(true, file.bytes))
        return RecoveryOffer::Restore;
    return RecoveryOffer::AsideChanged;
}

KeptRecovery keepRecoveredCopy(const RecoveryCopy &copy)
{
    const QFileInfo list(copy.listPath);
    const QString folder = list.path();
    // No more open to others than its list, and theirs where it is theirs; private when in
    // doubt (the list gone, or a link that may not be followed).
    const std::optional<unsigned> mode = listFileMode(copy.listPath);
    const FileIdentity source = readListFile(copy.listPath).identity;
    const QByteArray bytes = listFileBytes(copy.text, Encoding::Utf8);
    // Made new, so that a list another program created meanwhile is never replaced.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString fileName
            = fileOfName(recoveredVersionName(nameOfFile(list.fileName()), copy.saved, folder));
        const CreateResult created
            = createListFile(QDir(folder).filePath(fileName), bytes, mode.value_or(0600) & 0666,
                             mode ? &source : nullptr);
        if (created.status == CreateResult::Exists)
            continue;
        if (created.status == CreateResult::Failed)
            return {false, fileName, created.error};
        return {true, fileName, {}};
    }
    return {false, {}, qt_error_string(EEXIST)};
}

QString PrivateFolder::message() const
{
    const QString shown = QDir::toNativeSeparators(path);
    switch (fault) {
    case None:
        break;
    case NotMade:
        //: pt_BR: %1 não pode ser criada: %2
        return QCoreApplication::translate("lists", "%1 cannot be made: %2")
            .arg(shown, qt_error_string(error));
    case NotFolder:
        //: pt_BR: %1 não é uma pasta de verdade (é um arquivo ou um link)
        return QCoreApplication::translate("lists", "%1 is not a real folder (a file or a link)")
            .arg(shown);
    case OthersOwn:
        //: pt_BR: %1 pertence a outro usuário
        return QCoreApplication::translate("lists", "%1 belongs to another user").arg(shown);
    case OthersWrite:
        //: pt_BR: outros usuários podem gravar em %1
        return QCoreApplication::translate("lists", "other users can write in %1").arg(shown);
    }
    return {};
}

// Makes and checks each folder below the base, one by one from the top. With base "/d" and folder
// "/d/a/b", both "/d/a" and "/d/a/b" must be real folders of this user, while "/d" is just made if
// missing.
PrivateFolder makePrivateFolder(const QString &folder, const QString &base)
{
    const QString leaf = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString top = QDir::cleanPath(QFileInfo(base).absoluteFilePath());
    // The added slash keeps "/data2/x" from passing as below "/data". A folder outside the base
    // has only its last part checked.
    if (base.isEmpty() || !leaf.startsWith(top + QLatin1Char('/')))
        top = QFileInfo(leaf).path();
    if (!QFileInfo(top).isDir() && !QDir().mkpath(top))
        return {PrivateFolder::NotMade, top, errno ? errno : ENOENT};
    QString current = top;
    for (const QString &part : leaf.sliced(top.size() + 1).split(u'/')) {
        current += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(current);
        // An existing entry is no failure yet: lstat() below tells what it is, and sees a link as
        // a link.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return {PrivateFolder::NotMade, current, errno};
        struct stat st;
        if (::lstat(native.constData(), &st) != 0)
            return {PrivateFolder::NotMade, current, errno};
        if (!S_ISDIR(st.st_mode))
            return {PrivateFolder::NotFolder, current, ENOTDIR};
        if (st.st_uid != ::geteuid())
            return {PrivateFolder::OthersOwn, current, EACCES};
        // Tested before the mode is tightened: 0755 becomes 0700, but 0777 is refused, since
        // others may already have put entries there.
        if ((st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && !groupIsOnlyMine(st.st_gid)))
            return {PrivateFolder::OthersWrite, current, EACCES};
        // An older run made some with the umask's mode: nobody else reads them from now on.
        if ((st.st_mode & 077) && ::chmod(native.constData(), 0700) != 0)
            return {PrivateFolder::NotMade, current, errno};
    }
    return {};
}

RecoveryStore::RecoveryStore(const QString &folder, const QString &base)
    : m_folder(QDir::cleanPath(folder))
    , m_base(base.isEmpty() ? QFileInfo(m_folder).path() : QDir::cleanPath(base))
{
}

QString RecoveryStore::copyPath(const QString &listPath) const
{
    // 32 hex digits give a name of fixed length and plain letters for any path. It cannot be
    // turned back into the path, which is why the header records it.
    const QByteArray name = hexHash(absolute(listPath).toUtf8()).left(32);
    return m_folder + QLatin1Char('/') + QString::fromLatin1(name) + suffix;
}

RecoverySave RecoveryStore::save(const QString &listPath, const QString &text,
                                 const RecoveryBase &base)
{
    const auto failed = [this](const QString &error) {
        // True for the first failure alone, so a caller can report it once; a successful save in
        // between does not reset it.
        const bool first = !m_failureReported;
        m_failureReported = true;
        return RecoverySave{false, first, error};
    };
    const QByteArray copy = encodeCopy(absolute(listPath), text, base);
    // The same limit as in readCopy(), so no copy is saved that could not be read back.
    if (copy.size() > maxCopySize)
        return failed(QStringLiteral("The list is too large for a recovery copy"));
    // Unwritten lists are nobody else's business, and nobody else's links are followed.
    const PrivateFolder folder = makePrivateFolder(m_folder, m_base);
    if (!folder.ok())
        return failed(folder.message());
    if (const int error = replaceFileIn(m_folder, QFileInfo(copyPath(listPath)).fileName(), copy))
        return failed(qt_error_string(error));
    return {true, false, {}};
}

bool RecoveryStore::remove(const QString &listPath)
{
    const QString path = copyPath(listPath);
    QFile::remove(path);
    const QFileInfo left(path);
    // Answers whether nothing is left, so a copy that never existed counts as removed. exists()
    // follows links and misses a dangling one, hence the second test.
    return !left.exists() && !left.isSymLink();
}

std::optional<QString> RecoveryStore::load(const QString &listPath) const
{
    const std::optional<RecoveryCopy> copy = readCopy(copyPath(listPath));
    // A copy under another list's name is not this list's text.
    if (!copy || copy->listPath != absolute(listPath))
        return std::nullopt;
    return copy->text;
}

QList<RecoveryCopy> RecoveryStore::pending() const
{
    QList<RecoveryCopy> copies;
    const QDir folder(m_folder);
    const QStringList names = folder.entryList(
        {QStringLiteral("*") + suffix}, QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    // What a kill in the middle of a save left; a save of another run takes well under this.
    const QDateTime stale = QDateTime::currentDateTime().addSecs(-60);
    for (const QFileInfo &left : folder.entryInfoList({QStringLiteral("*") + temporaryMark + u'*'},
                                                      QDir::Files | QDir::Hidden)) {
        if (left.lastModified() < stale)
            QFile::remove(left.filePath());
    }
    for (const QString &name : names) {
        const QString file = folder.filePath(name);
        std::optional<RecoveryCopy> copy = readCopy(file);
        // A copy renamed or brought in under another name is passed over, for save() and remove()
        // would look for it elsewhere. It stays on disk.
        if (!copy || copyPath(copy->listPath) != file)
            continue;
        // With the list's folder gone, as on an unmounted drive, the copy is kept but not listed
        // until the folder is back.
        if (!QFileInfo(QFileInfo(copy->listPath).absolutePath()).isDir())
            continue;
        copies.append(*std::move(copy));
    }
    // The names were in the order of their hashes, which means nothing to a user; paths do.
    std::sort(copies.begin(), copies.end(),
              [](const RecoveryCopy &a, const RecoveryCopy &b) { return a.listPath < b.listPath; });
    return copies;
}

} // namespace lists
