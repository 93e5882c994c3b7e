/*
 * Saves the shown text to the recovery store while it differs from the file's, and removes the
 * saved copy once they agree. A change starts a single-shot timer that ends in settle(), which
 * saves directly or, for a long text, on a thread. While that thread runs, m_asideWork and the
 * store are its own, so finishAside() joins it before either is used again.
 */
#include "main_window/shownlist/recoverykeeper.h"

#include "lists/freedmemory.h"

#include <QThread>

#include <utility>

RecoveryKeeper::RecoveryKeeper(const QString &folder, const QString &base,
                               std::function<Shown()> shown, QObject *parent)
    : QObject(parent)
    , m_store(folder, base)
    , m_shown(std::move(shown))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] { settle(false); });
}

void RecoveryKeeper::changed()
{
    m_kept = false;
    // A copy already being written holds the older text, so its success must not count as keeping
    // this change.
    m_changedSinceAside = m_aside != nullptr;
    // Counted from the first change not yet kept: a steady stream of changes never holds it off.
    if (!m_timer.isActive())
        m_timer.start();
}

RecoveryKeeper::~RecoveryKeeper()
{
    finishAside();
}

void RecoveryKeeper::settle()
{
    settle(true);
}

void RecoveryKeeper::settle(bool now)
{
    m_timer.stop();
    // Comes first because it frees m_asideWork for the next copy and may renew m_hashedBytes,
    // tested below.
    finishAside();
    const Shown shown = m_shown();
    // The text as the file holds it needs no copy, and so has none to offer back.
    m_kept = false;
    if (shown.listPath.isEmpty())
        return;
    if (shown.text == shown.fileText) {
        m_store.remove(shown.listPath);
        m_hashedBytes.clear();
        return;
    }
    // Compares buffers, not contents: m_hashedBytes keeps its buffer alive, so a match means the
    // same bytes, and equal bytes in another buffer are merely hashed again.
    const bool hashed = shown.fileExists && !shown.fileBytes.isEmpty()
                        && m_hashedBytes.isSharedWith(shown.fileBytes);
    m_asideWork
        = {shown.listPath, shown.text, shown.fileExists, shown.fileBytes, hashed, m_base, {}};
    // The size counts UTF-16 units: 524287 are saved here, 524288 go to the thread unless the
    // caller needs it now.
    if (now || shown.text.size() < asideLength) {
        Aside &work = m_asideWork;
        if (!work.hashed)
            work.base = lists::RecoveryBase::of(work.fileExists, work.fileBytes);
        saved(m_store.save(work.listPath, work.text, work.base));
        return;
    }
    m_changedSinceAside = false;
    m_aside.reset(QThread::create([this] {
        Aside &work = m_asideWork;
        if (!work.hashed)
            work.base = lists::RecoveryBase::of(work.fileExists, work.fileBytes);
        work.saved = m_store.save(work.listPath, work.text, work.base);
        lists::giveBackFreedMemory();
    }));
    connect(m_aside.get(), &QThread::finished, this, &RecoveryKeeper::finishAside);
    m_aside->start();
}

void RecoveryKeeper::finishAside()
{
    // The thread's finished signal may arrive after a direct call has already joined it.
    if (!m_aside)
        return;
    m_aside->wait();
    m_aside.reset();
    saved(m_asideWork.saved);
}

void RecoveryKeeper::saved(const lists::RecoverySave &saved)
{
    Aside work = std::exchange(m_asideWork, {});
    if (!work.hashed && work.fileExists && !work.fileBytes.isEmpty()) {
        m_hashedBytes = work.fileBytes;
        m_base = work.base;
    }
    // A change since the copy began is not in it.
    m_kept = saved.ok && !std::exchange(m_changedSinceAside, false);
    if (!saved.ok && saved.firstFailure)
        emit failed(m_store.folder(), saved.error);
}

void RecoveryKeeper::drop(const QString &listPath)
{
    m_timer.stop();
    finishAside();
    m_store.remove(listPath);
}
