/*
 * Decodes a list file's bytes and stores the text in the version history on a worker thread, then
 * hands the outcome to m_done on the owner's thread. keep() fills m_kept before the worker starts
 * and finish() reads it after wait(), so it needs no lock. The finished signal, the next keep() or
 * the owner may be first to call finish().
 */
#include "main_window/versionaside.h"

#include "lists/listfile.h"
#include "lists/recoverystore.h"

#include <QFileInfo>
#include <QThread>

VersionAside::VersionAside(std::function<void(const Kept &)> done, QObject *parent)
    : QObject(parent)
    , m_done(std::move(done))
{
}

VersionAside::~VersionAside()
{
    // The worker writes to m_kept, so it must end first; m_done is not called from here.
    if (m_thread)
        m_thread->wait();
}

void VersionAside::keep(const QString &historyFolder, const QString &stateHome,
                        const QDateTime &now, const QString &path, const QByteArray &bytes,
                        const QString &keptLast)
{
    finish();
    m_kept = {path, {}, bytes, false, {}};
    m_thread.reset(QThread::create([this, historyFolder, stateHome, now, keptLast] {
        m_kept.text = lists::recoveredText(lists::parseListFile(m_kept.bytes).lines).text;
        if (m_kept.text.isEmpty() || m_kept.text.size() > lists::VersionHistory::maxBytes
            || m_kept.text == keptLast) {
            return;
        }
        m_kept.tried = true;
        if (!QFileInfo::exists(historyFolder))
            lists::makePrivateFolder(historyFolder, stateHome);
        lists::VersionHistory history(historyFolder, [now] { return now; });
        m_kept.result = history.keep(m_kept.path, m_kept.text);
    }));
    // Told once it has ended, unless finish() was called before, and another started since.
    connect(m_thread.get(), &QThread::finished, this, [this, thread = m_thread.get()] {
        if (m_thread.get() == thread)
            finish();
    });
    m_thread->start();
}

void VersionAside::finish()
{
    if (!m_thread)
        return;
    m_thread->wait();
    m_thread.reset();
    // Emptied before the call, so m_done may itself start another keep().
    const Kept kept = std::exchange(m_kept, {});
    m_done(kept);
}
