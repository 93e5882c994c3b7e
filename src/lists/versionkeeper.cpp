#include "lists/versionkeeper.h"

#include "lists/conflictcopies.h"
#include "lists/freedmemory.h"
#include "lists/listfile.h"
#include "lists/recoverystore.h"

#include <QAnyStringView>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <utility>

namespace lists {

namespace {

qsizetype indexOfCrLf(QStringView text, qsizetype from)
{
    return text.indexOf(u"\r\n", from);
}

qsizetype indexOfCrLf(QLatin1StringView text, qsizetype from)
{
    return text.indexOf(QLatin1StringView("\r\n"), from);
}

qsizetype indexOfCrLf(QUtf8StringView text, qsizetype from)
{
    return QByteArrayView(text.data(), text.size()).indexOf("\r\n", from);
}

// Whether a text is the lines of a file's UTF-8 bytes joined by CR LF, each line compared where
// it stands, up to the first that differs.
template <typename View> bool isJoinOf(View text, const QByteArray &bytes)
{
    qsizetype at = 0; // where the text's next line begins; none once its last was compared
    const bool all = forEachUtf8Line(bytes, [&](QByteArrayView line) {
        if (at < 0)
            return false;
        const qsizetype end = indexOfCrLf(text, at);
        const qsizetype stop = end < 0 ? text.size() : end;
        if (!QAnyStringView::equal(text.sliced(at, stop - at), QUtf8StringView(line)))
            return false;
        at = end < 0 ? -1 : end + 2;
        return true;
    });
    return all && at < 0;
}

/** Whether a text is the version kept last: that text, or else the file's bytes it was kept as. */
bool isKept(QAnyStringView text, const QString &keptText, const QByteArray &keptBytes)
{
    if (!keptText.isNull())
        return QAnyStringView::equal(text, keptText);
    // Kept as the file's own bytes: compared with them, never decoded again.
    if (const std::optional<QByteArrayView> utf8 = recoveredUtf8(keptBytes))
        return !utf8->isEmpty() && QAnyStringView::equal(text, QUtf8StringView(*utf8));
    if (eightBitEncoding(keptBytes) != Encoding::Utf8)
        return false;
    return text.visit([&](auto view) { return isJoinOf(view, keptBytes); });
}

} // namespace

VersionKeeper::VersionKeeper(const QString &folder, const QString &stateHome,
                             std::function<QDateTime()> now,
                             std::function<void(const QString &)> tell, int delayMs)
    : m_now(std::move(now))
    , m_history(folder, m_now)
    , m_stateHome(stateHome)
    , m_tell(std::move(tell))
{
    if (delayMs > 0) {
        m_delay.setSingleShot(true);
        QObject::connect(&m_delay, &QTimer::timeout, [this] { keepWaiting(); });
        m_delay.start(delayMs);
    }
}

VersionKeeper::~VersionKeeper()
{
    // Kept still, but told to no one: the window is going, and the work of others with it.
    m_tell = nullptr;
    if (m_running && !m_running->keeps)
        m_running->done = nullptr;
    // Others' work not begun is not begun now.
    std::erase_if(m_queue, [](const Job &job) { return !job.keeps; });
    keepPending();
}

VersionHistory &VersionKeeper::history()
{
    keepPending();
    return m_history;
}

void VersionKeeper::keepPending()
{
    keepWaiting();
    finishAside();
}

void VersionKeeper::keepWaiting()
{
    m_delay.stop();
    const std::optional<Waiting> waiting = std::exchange(m_waiting, std::nullopt);
    if (!waiting)
        return;
    if (waiting->bytes.isEmpty())
        keepText(waiting->listPath, waiting->text);
    else
        keepAside(waiting->listPath, {}, waiting->bytes);
}

bool VersionKeeper::keepText(const QString &listPath, const QString &text)
{
    if (listPath.isEmpty() || text.isEmpty() || text.size() > VersionHistory::maxBytes)
        return false;
    // The first waits (at start, the version read), any later one takes it first.
    if (m_delay.isActive() && !m_waiting) {
        m_waiting = Waiting{listPath, text, {}};
        return true;
    }
    keepWaiting();
    // A large one, or one behind another still under way, waits its turn on the thread.
    if (m_aside || text.size() >= asideBytes / 2) {
        keepAside(listPath, text, {});
        return true;
    }
    return keepNow(listPath, text);
}

bool VersionKeeper::keepNow(const QString &listPath, const QString &text)
{
    finishAside();
    // The one kept last, of the same list, costs nothing: a list read again as it was.
    if (listPath == m_keptPath && isKept(text, m_keptText, m_keptBytes))
        return true;
    makeFolder();
    return took(listPath, text, m_history.keep(listPath, text));
}

void VersionKeeper::makeFolder()
{
    // Made as the other folders of the user's state are, private from the start.
    if (!QFileInfo::exists(m_history.folder()))
        makePrivateFolder(m_history.folder(), m_stateHome);
}

bool VersionKeeper::took(const QString &listPath, const QString &text, const HistoryResult &result)
{
    if (result.ok) {
        if (listPath != m_keptPath)
            m_keptBytes.clear();
        m_keptPath = listPath;
        m_keptText = text;
    } else if (!std::exchange(m_toldFailure, true) && m_tell) {
        m_tell(result.error);
    }
    return result.ok;
}

void VersionKeeper::keepBytes(const QString &listPath, const QByteArray &bytes)
{
    if (listPath.isEmpty() || bytes.isEmpty() || (bytes == m_keptBytes && listPath == m_keptPath))
        return;
    // Larger than the whole history may hold: not even decoded.
    if (bytes.size() > 2 * VersionHistory::maxBytes)
        return;
    if (bytes.size() < asideBytes && !m_aside) {
        if (keepText(listPath, parseListFile(bytes, ReadAs::Recovered).loaded.text))
            m_keptBytes = bytes;
        return;
    }
    if (m_delay.isActive() && !m_waiting) {
        m_waiting = Waiting{listPath, {}, bytes};
        return;
    }
    keepWaiting();
    keepAside(listPath, {}, bytes);
}

void VersionKeeper::keepAside(const QString &listPath, const QString &text, const QByteArray &bytes)
{
    // What the job was given and what came of it: its thread's alone while it runs. The clock
    // is read here, on the thread it is for; the history stamps it after every one kept before.
    struct Aside
    {
        QString listPath;
        QString text;
        QByteArray bytes;
        QString keptText;     // the list's version kept last, which costs nothing again
        QByteArray keptBytes; // the file's bytes it was kept as, where no text was kept
        QDateTime now;
        std::optional<HistoryResult> result; // none where there was nothing to keep
    };
    const auto aside = std::make_shared<Aside>(Aside{listPath, text, bytes, {}, {}, m_now(), {}});
    Job job;
    job.keeps = true;
    job.work = [this, aside](VersionHistory &history) {
        Aside &work = *aside;
        // The one kept last is known only once every version before this one is in.
        if (work.listPath == m_keptPath) {
            work.keptText = m_keptText;
            work.keptBytes = m_keptBytes;
        }
        if (!work.bytes.isEmpty()) {
            // Where the file's bytes are the version's UTF-8 already, they are written as they
            // are, no copy of the list decoded or encoded again; other UTF-8 (LF or lone CR
            // line ends, a mark) only has its lines joined anew.
            std::optional<QByteArrayView> utf8 = recoveredUtf8(work.bytes);
            QByteArray joined;
            if (!utf8 && eightBitEncoding(work.bytes) == Encoding::Utf8) {
                joined = joinedByCrLf(utf8FileLineViews(work.bytes));
                utf8 = joined;
            }
            if (utf8) {
                if (utf8->isEmpty() || utf16Length(*utf8) > VersionHistory::maxBytes)
                    return;
                if (isKept(QUtf8StringView(*utf8), work.keptText, work.keptBytes))
                    work.result = HistoryResult{true, {}};
                else
                    work.result = history.keepUtf8(work.listPath, *utf8, work.now);
                return;
            }
            work.text = parseListFile(work.bytes, ReadAs::Recovered).loaded.text;
        }
        if (work.text.isEmpty() || work.text.size() > VersionHistory::maxBytes)
            return;
        if (isKept(work.text, work.keptText, work.keptBytes))
            work.result = HistoryResult{true, {}};
        else
            work.result = history.keep(work.listPath, work.text, work.now);
    };
    job.done = [this, aside] {
        if (aside->result && took(aside->listPath, aside->text, *aside->result)
            && !aside->bytes.isEmpty())
            m_keptBytes = aside->bytes;
    };
    queue(std::move(job));
}

void VersionKeeper::aside(std::function<void(VersionHistory &, const QDateTime &)> work,
                          std::function<void()> done)
{
    // The version waiting at start is one the work may read.
    keepWaiting();
    queue({[work = std::move(work), now = m_now()](VersionHistory &history) { work(history, now); },
           std::move(done), false});
}

void VersionKeeper::queue(Job job)
{
    m_queue.push_back(std::move(job));
    if (!m_aside)
        startNext();
}

void VersionKeeper::startNext()
{
    if (m_queue.empty())
        return;
    makeFolder();
    m_running = std::move(m_queue.front());
    m_queue.pop_front();
    m_aside.reset(QThread::create([this] {
        m_running->work(m_history);
        lists::giveBackFreedMemory();
    }));
    QObject::connect(m_aside.get(), &QThread::finished, &m_owner, [this, number = ++m_asides] {
        if (number != m_asides)
            return;
        takeRunning();
        startNext();
    });
    m_aside->start();
}

void VersionKeeper::takeRunning()
{
    if (!m_aside)
        return;
    m_aside->wait();
    m_aside.reset();
    const Job job = *std::exchange(m_running, std::nullopt);
    if (job.done)
        job.done();
}

void VersionKeeper::finishAside()
{
    takeRunning();
    while (!m_queue.empty()) {
        const Job job = std::move(m_queue.front());
        m_queue.pop_front();
        makeFolder();
        job.work(m_history);
        if (job.done)
            job.done();
    }
}

void VersionKeeper::keepCopyMerge(const QString &listPath, const QString &before,
                                  const QString &copyText, const QString &merged)
{
    keepText(listPath, before);
    keepText(listPath, copyText);
    keepText(listPath, merged);
    // Kept once more under a name of their own, so that later runs know them too.
    keepText(ofCopies(listPath), copyText);
    keepText(ofCopies(listPath), merged);
}

namespace {

// Each text kept under the list's name, and the copy's and the merge's under the copies' too;
// the first failure if any.
template <typename Text, typename Keep>
HistoryResult keepEach(const QString &listPath, const QString &copiesPath, const Text &before,
                       const Text &copyText, const Text &merged, const Keep &keep)
{
    HistoryResult first{true, {}};
    const auto keepOne = [&](const QString &path, const Text &text) {
        if (const HistoryResult kept = keep(path, text); !kept.ok && first.ok)
            first = kept;
    };
    keepOne(listPath, before);
    keepOne(listPath, copyText);
    keepOne(listPath, merged);
    keepOne(copiesPath, copyText);
    keepOne(copiesPath, merged);
    return first;
}

// The versions of a list that are not a copy's text nor merged from one, newest first.
QStringList copyBaseIds(VersionHistory &history, const QString &listPath, const QString &copiesPath)
{
    QSet<QString> ofCopies;
    for (const ListVersion &version : history.versions(copiesPath, VersionHistory::Without))
        ofCopies.insert(version.hash);
    // Enough to find the base of a copy made within days; older versions rarely are one.
    constexpr int max = 50;
    QStringList ids;
    for (const ListVersion &version : history.versions(listPath, VersionHistory::Without)) {
        if (ids.size() == max)
            break;
        if (!ofCopies.contains(version.hash))
            ids.append(version.id);
    }
    return ids;
}

} // namespace

HistoryResult VersionKeeper::keepCopyMerge(VersionHistory &history, const QDateTime &now,
                                           const QString &listPath, const QString &before,
                                           const QString &copyText, const QString &merged)
{
    return keepEach(listPath, ofCopies(listPath), before, copyText, merged,
                    [&](const QString &path, const QString &text) {
                        if (text.isEmpty() || text.size() > VersionHistory::maxBytes)
                            return HistoryResult{true, {}};
                        return history.keep(path, text, now);
                    });
}

HistoryResult VersionKeeper::keepCopyMerge(VersionHistory &history, const QDateTime &now,
                                           const QString &listPath, QByteArrayView before,
                                           QByteArrayView copyText, QByteArrayView merged)
{
    return keepEach(listPath, ofCopies(listPath), before, copyText, merged,
                    [&](const QString &path, QByteArrayView text) {
                        if (text.isEmpty() || utf16Length(text) > VersionHistory::maxBytes)
                            return HistoryResult{true, {}};
                        return history.keepUtf8(path, text, now);
                    });
}

QList<QStringList> VersionKeeper::copyBases(const QString &listPath)
{
    keepPending();
    return copyBases(m_history, listPath);
}

QList<QStringList> VersionKeeper::copyBases(VersionHistory &history, const QString &listPath)
{
    QList<QStringList> found;
    for (const QString &id : copyBaseIds(history, listPath, ofCopies(listPath))) {
        if (const std::optional<QString> text = history.read(listPath, id))
            found.append(linesOfText(*text));
    }
    return found;
}

NextVersion VersionKeeper::copyBaseVersions(VersionHistory &history, const QString &listPath)
{
    return [&history, listPath, ids = copyBaseIds(history, listPath, ofCopies(listPath)),
            next = qsizetype(0)]() mutable -> std::optional<Utf8Lines> {
        while (next < ids.size()) {
            if (std::optional<QByteArray> text = history.readUtf8(listPath, ids.at(next++)))
                return utf8LinesOfText(*std::move(text));
        }
        return std::nullopt;
    };
}

void VersionKeeper::rename(const QString &fromPath, const QString &toPath)
{
    keepPending();
    m_history.rename(fromPath, toPath);
    m_history.rename(ofCopies(fromPath), ofCopies(toPath));
}

QString VersionKeeper::ofCopies(const QString &listPath)
{
    // No list's name: lists end in their extension.
    return listPath + QStringLiteral(".conflict-copies");
}

} // namespace lists
