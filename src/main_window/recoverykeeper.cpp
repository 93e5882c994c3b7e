#include "main_window/recoverykeeper.h"

RecoveryKeeper::RecoveryKeeper(const QString &folder, std::function<Shown()> shown, QObject *parent)
    : QObject(parent)
    , m_store(folder)
    , m_shown(std::move(shown))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::settle);
}

void RecoveryKeeper::changed()
{
    m_timer.start();
}

void RecoveryKeeper::settle()
{
    m_timer.stop();
    const Shown shown = m_shown();
    if (shown.listPath.isEmpty())
        return;
    if (shown.text == shown.fileText) {
        m_store.remove(shown.listPath);
        return;
    }
    const lists::RecoverySave saved = m_store.save(shown.listPath, shown.text);
    if (!saved.ok && saved.firstFailure)
        emit failed(m_store.folder(), saved.error);
}

void RecoveryKeeper::drop(const QString &listPath)
{
    m_timer.stop();
    m_store.remove(listPath);
}
