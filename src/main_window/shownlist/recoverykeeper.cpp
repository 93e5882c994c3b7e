#include "main_window/shownlist/recoverykeeper.h"

RecoveryKeeper::RecoveryKeeper(const QString &folder, const QString &base,
                               std::function<Shown()> shown, QObject *parent)
    : QObject(parent)
    , m_store(folder, base)
    , m_shown(std::move(shown))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::settle);
}

void RecoveryKeeper::changed()
{
    m_kept = false;
    // Counted from the first change not yet kept: a steady stream of changes never holds it off.
    if (!m_timer.isActive())
        m_timer.start();
}

void RecoveryKeeper::settle()
{
    m_timer.stop();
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
    lists::RecoveryBase base;
    if (!shown.fileExists || shown.fileBytes.isEmpty()) {
        base = lists::RecoveryBase::of(shown.fileExists, shown.fileBytes);
    } else if (m_hashedBytes.isSharedWith(shown.fileBytes)) {
        base = m_base;
    } else {
        base = lists::RecoveryBase::of(true, shown.fileBytes);
        m_hashedBytes = shown.fileBytes;
        m_base = base;
    }
    const lists::RecoverySave saved = m_store.save(shown.listPath, shown.text, base);
    m_kept = saved.ok;
    if (!saved.ok && saved.firstFailure)
        emit failed(m_store.folder(), saved.error);
}

void RecoveryKeeper::drop(const QString &listPath)
{
    m_timer.stop();
    m_store.remove(listPath);
}
