#include "lists/outsidemerge.h"

#include "lists/freedmemory.h"

#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lists {

namespace {

qint64 changeNs(const struct stat &info)
{
    return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// The round is made again from the newest, which a write now would replace; what was only added
// to the file in place (`echo >>`) is read from it once ours has replaced it.
bool cameMeanwhile(const HeldFile &held, const QString &path)
{
    return !held.isAsRead(path) && !held.isReplacedByWrite(path);
}

} // namespace

HeldFile::HeldFile(const QString &path)
    : m_fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC))
{
    struct stat info = {};
    if (m_fd >= 0 && (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_device = quint64(info.st_dev);
    m_inode = quint64(info.st_ino);
    m_readSize = qint64(info.st_size);
    m_readChangeNs = changeNs(info);
}

HeldFile::~HeldFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<QByteArray> HeldFile::read()
{
    // Taken before the bytes: a write while they are read leaves the file not as read.
    struct stat info = {};
    if (::fstat(m_fd, &info) != 0)
        return std::nullopt;
    m_readSize = qint64(info.st_size);
    m_readChangeNs = changeNs(info);
    QByteArray bytes;
    // Room for what the file holds now, not grown piece by piece to half as much again.
    bytes.reserve(qsizetype(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::pread(m_fd, buffer, sizeof buffer, off_t(bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(buffer, qsizetype(n));
    }
}

bool HeldFile::isAsRead(const QString &path) const
{
    struct stat held = {};
    struct stat named = {};
    if (m_fd < 0 || ::fstat(m_fd, &held) != 0
        || ::lstat(QFile::encodeName(path).constData(), &named) != 0)
        return false;
    return quint64(named.st_dev) == m_device && quint64(named.st_ino) == m_inode
           && qint64(held.st_size) == m_readSize && changeNs(held) == m_readChangeNs;
}

bool HeldFile::isReplacedByWrite(const QString &path) const
{
    struct stat held = {};
    struct stat named = {};
    return m_fd >= 0 && ::fstat(m_fd, &held) == 0 && held.st_nlink == 1
           && ::lstat(QFile::encodeName(path).constData(), &named) == 0
           && quint64(named.st_dev) == m_device && quint64(named.st_ino) == m_inode;
}

bool HeldFile::isUnchanged() const
{
    struct stat info = {};
    return m_fd >= 0 && ::fstat(m_fd, &info) == 0 && qint64(info.st_size) == m_readSize
           && changeNs(info) == m_readChangeNs;
}

OutsideMerge::Result OutsideMerge::run(Input input)
{
    Result result;
    result.changes = std::move(input.changes);
    if (input.heldBefore) {
        // What the other program wrote while ours was being made went to the file ours replaced.
        const std::optional<QByteArray> after = input.heldBefore->read();
        if (!after || after->isEmpty() || *after == input.readBefore)
            return result;
        result.changes.append({input.readBefore, *after});
    }
    // The newest the other program wrote, from the file our write will replace, against what
    // the window last read or wrote there.
    const auto held = std::make_shared<HeldFile>(input.path);
    result.held = held;
    result.read = held->isOpen() ? held->read() : std::nullopt;
    // An empty file is more likely one being written than a list emptied.
    if (result.read && result.read->isEmpty())
        result.read.reset();
    if (result.read && *result.read != input.known)
        OutsideChanges::takeNewest(result.changes, input.known, *result.read);
    if (OutsideChanges::mergesAsUtf8(input.ours, result.changes, input.encoding)) {
        mergeAsUtf8(input, *held, result);
        return result;
    }
    result.merge = OutsideChanges::merge(input.ours, result.changes, input.encoding, input.lineEnd);
    if (result.merge.apart != OutsideChanges::Apart::No)
        return result;
    if (result.read && cameMeanwhile(*held, input.path)) {
        result.cameMeanwhile = true;
        return result;
    }
    if (result.merge.text != input.ours)
        result.shown = linesChange(input.ours, result.merge.text);
    result.written = input.writable ? writeListFile(input.path, result.merge.text, input.encoding,
                                                    result.merge.lineEnd, input.identity)
                                    : shownOnlyRefusal();
    return result;
}

void OutsideMerge::mergeAsUtf8(const Input &input, const HeldFile &held, Result &result)
{
    // The merge made once, as the bytes to write; the text shown and its change come of them,
    // each input let go as soon as it is used.
    QByteArray ours = input.ours.toUtf8();
    OutsideChanges::Utf8Merge merged
        = OutsideChanges::mergeUtf8(ours, result.changes, input.lineEnd);
    result.merge.taken = merged.taken;
    result.merge.overlaps = merged.overlaps;
    result.merge.lineEnd = merged.lineEnd;
    std::optional<QList<LineChange>> changes;
    const bool madeAgain = result.read && cameMeanwhile(held, input.path);
    if (!madeAgain && merged.text != ours)
        changes = lineChanges(utf8TextLineViews(ours), utf8TextLineViews(merged.text));
    ours = QByteArray();
    result.merge.text = decodeUtf8(merged.text);
    if (madeAgain) {
        result.cameMeanwhile = true;
        return;
    }
    if (changes)
        result.shown = linesChange(result.merge.text, *std::move(changes));
    if (!input.writable) {
        result.written = shownOnlyRefusal();
        return;
    }
    result.written
        = writeListBytes(input.path, listFileUtf8(std::move(merged.text), merged.lineEnd),
                         Encoding::Utf8, input.identity);
}

OutsideMerge::OutsideMerge(Input input, QObject *parent)
    : QObject(parent)
    , m_input(std::move(input))
{
    // The input and result are touched by the thread alone until it ends; wait() orders what
    // follows.
    m_thread.reset(QThread::create([this] {
        m_result = run(std::move(m_input));
        lists::giveBackFreedMemory();
    }));
    connect(m_thread.get(), &QThread::finished, this, &OutsideMerge::done);
    m_thread->start();
}

OutsideMerge::~OutsideMerge()
{
    m_thread->wait();
}

OutsideMerge::Result OutsideMerge::take()
{
    m_thread->wait();
    return std::move(m_result);
}

} // namespace lists
