#include "lists/listfile.h"

#include "lists/descriptor.h"

#include "lists/listname.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lists {

namespace {

// Trimmed of blanks only: a tab is part of the line.
qsizetype trimmedLength(QStringView line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && line.at(begin) == u' ')
        ++begin;
    while (end > begin && line.at(end - 1) == u' ')
        --end;
    return end - begin;
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray fileNameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

WriteResult systemFailure(int errorNumber)
{
    WriteResult result;
    result.fault = WriteFault::System;
    result.errorNumber = errorNumber;
    result.error = qt_error_string(errorNumber);
    return result;
}

WriteResult refusal(WriteFault fault, QString reason, int errorNumber = 0)
{
    WriteResult result;
    result.fault = fault;
    result.errorNumber = errorNumber;
    result.error = std::move(reason);
    return result;
}

bool linkMayBeFollowed(const QByteArray &link, const struct stat &linkInfo)
{
    struct stat folder = {};
    if (::stat(folderOf(link).constData(), &folder) != 0)
        return false;
    // Where no one but the folder's owner can plant a link, any link is the owner's doing.
    if (!(folder.st_mode & (S_IWGRP | S_IWOTH)))
        return true;
    return linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folder.st_uid;
}

/**
 * The path at the end of any symbolic links; what it names need not exist. Nothing, with
 * refused set, where a link on the way may not be followed.
 */
std::optional<QByteArray> followLinks(QByteArray path, int *errorNumber, bool *refused = nullptr)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info = {};
        if (::lstat(path.constData(), &info) != 0) {
            if (errno == ENOENT)
                return path;
            *errorNumber = errno;
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode))
            return path;
        if (!linkMayBeFollowed(path, info)) {
            *errorNumber = EACCES;
            if (refused)
                *refused = true;
            return std::nullopt;
        }
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (length < 0) {
            *errorNumber = errno;
            return std::nullopt;
        }
        target.truncate(length);
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
    }
    *errorNumber = ELOOP;
    return std::nullopt;
}

/** The entry of that name itself; its mode and owner those of where it leads, if anywhere. */
FileIdentity identityOf(const QByteArray &path)
{
    FileIdentity identity;
    identity.known = true;
    struct stat info = {};
    if (::lstat(path.constData(), &info) != 0)
        return identity;
    identity.exists = true;
    identity.isLink = S_ISLNK(info.st_mode);
    identity.type = unsigned(info.st_mode & S_IFMT);
    identity.device = quint64(info.st_dev);
    identity.inode = quint64(info.st_ino);
    if (identity.isLink && ::stat(path.constData(), &info) != 0)
        return identity;
    identity.mode = unsigned(info.st_mode & 07777);
    identity.owner = unsigned(info.st_uid);
    identity.group = unsigned(info.st_gid);
    return identity;
}

QByteArray randomLetters()
{
    static constexpr char letters[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(temporarySuffixLength - 1, Qt::Uninitialized);
    for (char &c : suffix)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return suffix;
}

/** A name beside the target that may hold the new text until it replaces the target. */
QByteArray temporaryName(const QByteArray &target)
{
    const QByteArray folder = folderOf(target);
    QByteArray stem = fileNameOf(target);
    // A name from another program may leave no room for the suffix.
    if (stem.size() + temporarySuffixLength > longestFileName(nameFromNative(folder)))
        stem = QByteArrayLiteral(".molvane");
    return folder + '/' + stem + '.' + randomLetters();
}

/**
 * Gives the unnamed temporary file a name beside the target. 0, or the errno.
 */
int nameTemporary(int fd, const QByteArray &name)
{
    if (::linkat(fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0)
        return 0;
    // Without the right to link by descriptor, the link through /proc needs none.
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    return errno;
}

/** A temporary file in the folder, open for writing; unnamed where the system can. */
struct Temporary
{
    Descriptor fd;
    QByteArray name; // empty while unnamed
    int errorNumber = 0;

    ~Temporary()
    {
        if (!name.isEmpty())
            ::unlink(name.constData());
    }
};

void openTemporary(Temporary &temporary, const QByteArray &target)
{
    // An unnamed file leaves nothing behind when the process is killed half-way.
    temporary.fd.reset(
        ::open(folderOf(target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (temporary.fd.get() >= 0)
        return;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        temporary.errorNumber = errno;
        return;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryName(target);
        temporary.fd.reset(
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (temporary.fd.get() >= 0) {
            temporary.name = name;
            return;
        }
        if (errno != EEXIST)
            break;
    }
    temporary.errorNumber = errno;
}

/** Rewrites a file in place, for a file other names link to. 0, or the errno. */
int rewriteInPlace(const QByteArray &target, const struct stat &before, const QByteArray &bytes)
{
    Descriptor fd(::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0)
        return errno;
    struct stat now = {};
    if (::fstat(fd.get(), &now) != 0)
        return errno;
    // Another program put something else there since it was looked at.
    if (now.st_dev != before.st_dev || now.st_ino != before.st_ino || !S_ISREG(now.st_mode))
        return EAGAIN;
    // Over the old bytes first, then cut: the file needs room only for what it grows by.
    if (const int failed = writeAll(fd.get(), bytes))
        return failed;
    if (::ftruncate(fd.get(), off_t(bytes.size())) != 0 || ::fsync(fd.get()) != 0)
        return errno;
    return 0;
}

} // namespace

ListFile parseListFile(const QByteArray &bytes, ReadAs as)
{
    if (as == ReadAs::Raw)
        return {};
    // Read for its bytes alone, 8-bit text is told from them: nothing of a large list is
    // decoded to append to it.
    if (const std::optional<Encoding> encoding
        = as == ReadAs::Bytes ? eightBitEncoding(bytes) : std::nullopt) {
        ListFile file;
        file.encoding = *encoding;
        file.lineEnd
            = bytes.contains("\r\n") || !bytes.contains('\n') ? LineEnd::CrLf : LineEnd::Lf;
        return file;
    }
    DecodedText decoded = decode(bytes);
    const QString &text = decoded.text;
    ListFile file;
    file.encoding = decoded.encoding;
    // A file with no CR LF at all comes from a system whose lines end at LF, and goes back so.
    const bool crLf = text.contains(u"\r\n");
    file.lineEnd = crLf || !text.contains(u'\n') ? LineEnd::CrLf : LineEnd::Lf;
    if (text.contains(QChar(0)))
        file.unwritable = Unwritable::HoldsNul;
    if (as == ReadAs::Bytes)
        return file;
    if (as == ReadAs::Lines) {
        forEachLine(text, crLf, [&](QStringView line) { file.lines.append(line.toString()); });
        return file;
    }
    if (as == ReadAs::Text) {
        file.text = std::move(decoded.text);
        file.crLf = crLf;
        return file;
    }
    // Joined as they are found: a large list costs no string of its own for each line. While
    // the lines kept follow one another in the text, CR LF between them, the text is its own
    // join, and a second copy is made only from the first line that differs.
    QString joined;
    bool asRead = true;
    qsizetype keptEnd = 0; // while asRead: the end in the text of the last line kept
    qsizetype lines = 0;
    const bool everyLine = as == ReadAs::Recovered;
    forEachLine(text, crLf, [&](QStringView line) {
        const bool first = lines++ == 0;
        if (!first && !everyLine && trimmedLength(line) <= 1)
            return;
        if (asRead) {
            const qsizetype begin = line.data() - text.constData();
            if (first
                || (begin == keptEnd + 2 && QStringView(text).sliced(keptEnd, 2) == u"\r\n")) {
                keptEnd = begin + line.size();
                return;
            }
            asRead = false;
            joined.reserve(text.size());
            joined += QStringView(text).first(keptEnd);
        }
        if (!first)
            joined += u"\r\n";
        joined += line;
    });
    if (lines == 0)
        return file;
    file.loaded.counter = int(lines);
    // Cut short where only the last lines are left out, unless that leaves most of it unused.
    if (asRead && 2 * keptEnd >= text.size()) {
        file.loaded.text = std::move(decoded.text);
        file.loaded.text.truncate(keptEnd);
    } else {
        file.loaded.text = asRead ? text.first(keptEnd) : std::move(joined);
    }
    return file;
}

QStringList lineViewsOf(const ListFile &read)
{
    QStringList lines;
    forEachLine(read.text, read.crLf, [&](QStringView line) {
        lines.append(QString::fromRawData(line.data(), line.size()));
    });
    return lines;
}

QByteArrayList utf8FileLineViews(const QByteArray &bytes)
{
    QByteArrayList lines;
    forEachUtf8Line(bytes, [&](QByteArrayView line) {
        lines.append(QByteArray::fromRawData(line.data(), line.size()));
        return true;
    });
    return lines;
}

QByteArray joinedByCrLf(const QByteArrayList &lines, qsizetype room)
{
    qsizetype size = room + 2 * lines.size();
    for (const QByteArray &line : lines)
        size += line.size();
    QByteArray text;
    text.reserve(size);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines.at(i);
    }
    return text;
}

std::optional<QByteArrayView> recoveredUtf8(const QByteArray &bytes)
{
    const QByteArrayView view(bytes);
    // A mark is dropped, a NUL may be UTF-16 without a mark, other bytes are Windows-1252.
    if (view.startsWith("\xEF\xBB\xBF") || view.contains('\0') || !view.isValidUtf8())
        return std::nullopt;
    bool crLf = false;
    for (qsizetype at = view.indexOf('\r'); at >= 0; at = view.indexOf('\r', at + 1)) {
        // A lone CR ends a line, which the text ends with CR LF.
        if (at + 1 == view.size() || view.at(at + 1) != '\n')
            return std::nullopt;
        crLf = true;
    }
    if (!crLf && view.contains('\n'))
        return std::nullopt;
    return view.endsWith("\r\n") ? view.chopped(2) : view;
}

namespace {

/**
 * Opens a list file by the read rules, or answers why not in `none`: the descriptor (to be
 * closed) of the regular file the name leads to, with what fstat told of it; else -1.
 */
int openToRead(const QString &path, ListFile &none, struct stat &info)
{
    const QByteArray native = nativeName(path);
    none.identity = identityOf(native);
    if (!none.identity.exists) {
        none.exists = false;
        return -1;
    }
    int errorNumber = 0;
    bool refused = false;
    const std::optional<QByteArray> target = followLinks(native, &errorNumber, &refused);
    if (!target) {
        if (refused)
            none.unwritable = Unwritable::LinkOfAnother;
        return -1;
    }
    // Not opened unless it is a file: opening a device or a FIFO may do something of its own.
    struct stat before = {};
    if (::lstat(target->constData(), &before) != 0) {
        none.exists = errno != ENOENT;
        return -1;
    }
    if (!S_ISREG(before.st_mode)) {
        none.unwritable = Unwritable::NotRegularFile;
        return -1;
    }
    // Non-blocking, so that a FIFO put there meanwhile never waits for a writer.
    Descriptor fd(
        ::open(target->constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
    if (fd.get() < 0)
        return -1;
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_ino != before.st_ino
        || info.st_dev != before.st_dev)
        return -1;
    return fd.release();
}

} // namespace

ListFile readListFile(const QString &path, ReadAs as)
{
    ListFile none;
    struct stat info = {};
    const Descriptor fd(openToRead(path, none, info));
    if (fd.get() < 0)
        return none;
    QFile file;
    if (!file.open(fd.get(), QIODevice::ReadOnly))
        return none;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return none;
    file.close();
    ListFile read = parseListFile(bytes, as);
    read.bytes = std::move(bytes);
    read.identity = none.identity;
    // Whose it is, of the very file read: the name may lead elsewhere by now.
    read.identity.mode = unsigned(info.st_mode & 07777);
    read.identity.owner = unsigned(info.st_uid);
    read.identity.group = unsigned(info.st_gid);
    read.read = true;
    return read;
}

bool fileHolds(const QString &path, const QByteArray &bytes)
{
    ListFile none;
    struct stat info = {};
    const Descriptor fd(openToRead(path, none, info));
    if (fd.get() < 0 || info.st_size != bytes.size())
        return false;
    QFile file;
    if (!file.open(fd.get(), QIODevice::ReadOnly))
        return false;
    // A piece at a time: a large list costs no second copy of itself to be compared.
    constexpr qsizetype pieceSize = 1024 * 1024;
    QByteArray piece(pieceSize, Qt::Uninitialized);
    qsizetype at = 0;
    for (;;) {
        const qint64 read = file.read(piece.data(), pieceSize);
        if (read < 0)
            return false;
        if (read == 0)
            return at == bytes.size();
        if (at + read > bytes.size()
            || QByteArrayView(piece.constData(), read) != QByteArrayView(bytes).sliced(at, read))
            return false;
        at += read;
    }
}

std::optional<unsigned> listFileMode(const QString &path)
{
    int errorNumber = 0;
    const std::optional<QByteArray> target = followLinks(nativeName(path), &errorNumber);
    struct stat info = {};
    if (!target || ::lstat(target->constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return unsigned(info.st_mode & 07777);
}

LoadedText loadedText(const QStringList &lines)
{
    LoadedText loaded;
    if (lines.isEmpty())
        return loaded;
    QString text = lines.first();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (trimmedLength(lines.at(i)) > 1) {
            text += u"\r\n";
            text += lines.at(i);
        }
    }
    loaded.text = std::move(text);
    loaded.counter = int(lines.size());
    return loaded;
}

QByteArray loadedUtf8(const QByteArrayList &lines)
{
    const auto kept = [](QByteArrayView line) {
        // Trimmed of blanks only, counted in UTF-16 as a load counts it.
        while (line.startsWith(' '))
            line = line.sliced(1);
        while (line.endsWith(' '))
            line.chop(1);
        return line.size() > 1 && utf16Length(line) > 1;
    };
    QByteArrayList shown;
    shown.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i == 0 || kept(lines.at(i)))
            shown.append(lines.at(i));
    }
    return joinedByCrLf(shown);
}

LoadedText recoveredText(const QStringList &lines)
{
    LoadedText recovered;
    recovered.text = lines.join(QStringLiteral("\r\n"));
    recovered.counter = int(std::max<qsizetype>(1, lines.size()));
    return recovered;
}

QByteArray listFileBytes(const QString &text, Encoding encoding, Encoding *used, LineEnd lineEnd)
{
    // The common case costs no copy of the text: the last line end added to its bytes.
    if (lineEnd == LineEnd::CrLf
        && (encoding == Encoding::Utf8 || encoding == Encoding::Windows1252)) {
        if (std::optional<QByteArray> encoded = encode(text, encoding)) {
            if (used)
                *used = encoding;
            QByteArray bytes = *std::move(encoded);
            bytes += "\r\n";
            return bytes;
        }
    }
    QString withEnd = text + QStringLiteral("\r\n");
    if (lineEnd == LineEnd::Lf)
        withEnd.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::optional<QByteArray> encoded = encode(withEnd, encoding);
    if (used)
        *used = encoded ? encoding : Encoding::Utf8;
    return encoded ? *std::move(encoded) : withEnd.toUtf8();
}

QByteArray listFileUtf8(QByteArray text, LineEnd lineEnd)
{
    text += "\r\n";
    if (lineEnd == LineEnd::Lf)
        text.replace("\r\n", "\n");
    return text;
}

WriteResult shownOnlyRefusal()
{
    WriteResult refused;
    refused.fault = WriteFault::Unwritable;
    //: pt_BR: a lista é só mostrada, nunca gravada
    refused.error = QCoreApplication::translate("lists", "the list is shown, never written");
    return refused;
}

WriteResult writeListFile(const QString &path, const QString &text, Encoding encoding,
                          LineEnd lineEnd, const FileIdentity &readFrom)
{
    Encoding used = Encoding::Utf8;
    const QByteArray bytes = listFileBytes(text, encoding, &used, lineEnd);
    return writeListBytes(path, bytes, used, readFrom);
}

WriteResult writeListBytes(const QString &path, const QByteArray &bytes, Encoding used,
                           const FileIdentity &readFrom)
{
    const QByteArray native = nativeName(path);
    // Another program put a link or another file where the list was: whatever that leads to
    // is not the list, and the list's text takes its name back as a file of its own.
    const bool replaced = readFrom.known && !readFrom.sameEntry(identityOf(native));
    QByteArray target = native;
    if (!replaced) {
        // Replace the link's target, not the link itself.
        int errorNumber = 0;
        bool refused = false;
        const std::optional<QByteArray> found = followLinks(native, &errorNumber, &refused);
        if (refused)
            return refusal(WriteFault::Unwritable,
                           //: pt_BR: Um link que outro usuário criou
                           QCoreApplication::translate("lists", "A link another user made"),
                           EACCES);
        if (!found)
            return systemFailure(errorNumber);
        target = *found;
    }

    struct stat old = {};
    bool exists = !replaced && ::lstat(target.constData(), &old) == 0;
    if (!replaced && !exists && errno != ENOENT)
        return systemFailure(errno);
    if (replaced && readFrom.exists) {
        // Owner, group and mode as the list had them, never those of what took its place.
        exists = true;
        old.st_uid = uid_t(readFrom.owner);
        old.st_gid = gid_t(readFrom.group);
        old.st_mode = mode_t(S_IFREG | readFrom.mode);
        old.st_nlink = 1;
        if (!(old.st_mode & S_IWUSR))
            return refusal(WriteFault::ReadOnly,
                           QCoreApplication::translate("lists", "Read-only file"), EACCES);
    } else if (exists) {
        if (!S_ISREG(old.st_mode))
            return refusal(WriteFault::NotRegularFile,
                           QCoreApplication::translate("lists", "Not a regular file"));
        if (!(old.st_mode & S_IWUSR))
            return refusal(WriteFault::ReadOnly,
                           QCoreApplication::translate("lists", "Read-only file"), EACCES);
        // A file we cannot read was loaded as an empty list; writing that back would lose it.
        if (::access(target.constData(), R_OK) != 0)
            return refusal(WriteFault::Unreadable, qt_error_string(EACCES), EACCES);
    } else {
        struct stat folder = {};
        if (::stat(folderOf(target).constData(), &folder) != 0)
            return systemFailure(errno);
        if (!S_ISDIR(folder.st_mode))
            return systemFailure(ENOTDIR);
    }

    Temporary temporary;
    openTemporary(temporary, target);
    if (temporary.fd.get() < 0)
        return systemFailure(temporary.errorNumber);
    // Every byte must be on the disk before the old file goes: a full disk or a file size
    // limit shows here, with its own reason.
    if (const int failed = writeAll(temporary.fd.get(), bytes))
        return systemFailure(failed);
    if (exists) {
        // Only root may give the file away; anyone may keep a group of their own.
        if (::fchown(temporary.fd.get(), old.st_uid, old.st_gid) != 0
            && ::fchown(temporary.fd.get(), uid_t(-1), old.st_gid) != 0) {
            // Not in the old group either: the new file keeps the writer's group.
        }
        if (::fchmod(temporary.fd.get(), old.st_mode & 07777) != 0)
            return systemFailure(errno);
    }
    if (::fsync(temporary.fd.get()) != 0)
        return systemFailure(errno);

    WriteResult done;
    done.ok = true;
    done.written = used;
    done.bytes = bytes;
    if (exists && old.st_nlink > 1) {
        // Replacing the file would split it from its other names. The temporary copy
        // showed the whole text fits; it goes before the rewrite to give its room back.
        temporary.fd.reset();
        if (const int failed = rewriteInPlace(target, old, bytes))
            return systemFailure(failed);
        done.identity = identityOf(native);
        return done;
    }

    if (temporary.name.isEmpty()) {
        for (int attempt = 0;; ++attempt) {
            const QByteArray name = temporaryName(target);
            const int failed = nameTemporary(temporary.fd.get(), name);
            if (failed == 0) {
                temporary.name = name;
                break;
            }
            if (failed != EEXIST || attempt == 100)
                return systemFailure(failed);
        }
    }
    if (::rename(temporary.name.constData(), target.constData()) != 0)
        return systemFailure(errno);
    temporary.name.clear();
    // The new name must outlive a power cut as the bytes do.
    Descriptor folder(::open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
    done.identity = identityOf(native);
    return done;
}

CreateResult createListFile(const QString &path)
{
    const QByteArray native = nativeName(path);
    Descriptor fd(
        ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd.get() >= 0)
        return {CreateResult::Created, {}};
    // A file, a folder or a link of that name, perhaps made by another program just now.
    if (errno == EEXIST)
        return {CreateResult::Exists, {}};
    return {CreateResult::Failed, qt_error_string(errno)};
}

CreateResult createListFile(const QString &path, const QByteArray &bytes, unsigned mode,
                            const FileIdentity *like)
{
    const QByteArray native = nativeName(path);
    const mode_t permissions = mode_t(mode & 0777);
    // Unnamed until whole, where the system can: a name that appears holds all of it.
    Descriptor fd(
        ::open(folderOf(native).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, permissions));
    const bool unnamed = fd.get() >= 0;
    if (!unnamed) {
        fd.reset(::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        permissions));
        if (fd.get() < 0)
            return {errno == EEXIST ? CreateResult::Exists : CreateResult::Failed,
                    qt_error_string(errno)};
    }
    int failed = writeAll(fd.get(), bytes);
    // Only root may give the file away; anyone may keep a group of their own.
    if (!failed && like && like->exists
        && ::fchown(fd.get(), uid_t(like->owner), gid_t(like->group)) != 0
        && ::fchown(fd.get(), uid_t(-1), gid_t(like->group)) != 0) {
        // Not in that group either: the file keeps the writer's.
    }
    if (!failed && ::fsync(fd.get()) != 0)
        failed = errno;
    if (!failed && unnamed) {
        // A link never replaces a name that exists, whatever it is.
        failed = nameTemporary(fd.get(), native);
        if (failed == EEXIST)
            return {CreateResult::Exists, {}};
    }
    if (failed) {
        if (!unnamed)
            ::unlink(native.constData());
        return {CreateResult::Failed, qt_error_string(failed)};
    }
    Descriptor folder(::open(folderOf(native).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
    return {CreateResult::Created, {}};
}

std::optional<QString> removeListFile(const QString &path)
{
    if (::unlink(nativeName(path).constData()) == 0 || errno == ENOENT)
        return std::nullopt;
    return qt_error_string(errno);
}

bool canHoldLists(const QString &folder, QString *reason)
{
    QByteArray native = nativeName(folder);
    int errorNumber = 0;
    for (int up = 0; up < 64; ++up) {
        struct stat info = {};
        if (::stat(native.constData(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                errorNumber = ENOTDIR;
            else if (::access(native.constData(), W_OK | X_OK) != 0)
                errorNumber = errno;
            break;
        }
        if (errno != ENOENT) {
            errorNumber = errno;
            break;
        }
        // Missing: it can be made where the folder above it can take a new entry.
        const QByteArray above = folderOf(native);
        if (above == native) {
            errorNumber = ENOENT;
            break;
        }
        native = above;
    }
    if (errorNumber != 0 && reason)
        *reason = qt_error_string(errorNumber);
    return errorNumber == 0;
}

} // namespace lists
