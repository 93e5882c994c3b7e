#include "lists/versionkeeper.h"

#include "lists/conflictcopies.h"
#include "lists/listfile.h"
#include "lists/recoverystore.h"

#include <QFileInfo>
#include <QSet>

#include <utility>

namespace lists {

VersionKeeper::VersionKeeper(const QString &folder, const QString &stateHome,
                             std::function<QDateTime()> now,
                             std::function<void(const QString &)> tell, int delayMs)
    : m_history(folder, std::move(now))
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
    // Kept still, but told to no one: the window is going.
    m_tell = nullptr;
    keepWaiting();
}

VersionHistory &VersionKeeper::history()
{
    keepWaiting();
    return m_history;
}

void VersionKeeper::keepWaiting()
{
    m_delay.stop();
    for (const auto &[listPath, text] : std::exchange(m_waiting, {}))
        keepNow(listPath, text);
}

bool VersionKeeper::keepText(const QString &listPath, const QString &text)
{
    if (listPath.isEmpty() || text.isEmpty() || text.size() > VersionHistory::maxBytes)
        return false;
    // The first waits (at start, the version read), any later one takes it first.
    if (m_delay.isActive() && m_waiting.isEmpty()) {
        m_waiting.append({listPath, text});
        return true;
    }
    keepWaiting();
    return keepNow(listPath, text);
}

bool VersionKeeper::keepNow(const QString &listPath, const QString &text)
{
    // The one kept last, of the same list, costs nothing: a list read again as it was.
    if (listPath == m_keptPath && text == m_keptText)
        return true;
    // Made as the other folders of the user's state are, private from the start.
    if (!QFileInfo::exists(m_history.folder()))
        makePrivateFolder(m_history.folder(), m_stateHome);
    const HistoryResult kept = m_history.keep(listPath, text);
    if (kept.ok) {
        if (listPath != m_keptPath)
            m_keptBytes.clear();
        m_keptPath = listPath;
        m_keptText = text;
    } else if (!std::exchange(m_toldFailure, true) && m_tell) {
        m_tell(kept.error);
    }
    return kept.ok;
}

void VersionKeeper::keepBytes(const QString &listPath, const QByteArray &bytes)
{
    if (bytes.isEmpty() || (bytes == m_keptBytes && listPath == m_keptPath))
        return;
    // Larger than the whole history may hold: not even decoded.
    if (bytes.size() > 2 * VersionHistory::maxBytes)
        return;
    if (keepText(listPath, recoveredText(parseListFile(bytes).lines).text))
        m_keptBytes = bytes;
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

QList<QStringList> VersionKeeper::copyBases(const QString &listPath)
{
    keepWaiting();
    QSet<QString> ofCopies;
    for (const ListVersion &version :
         m_history.versions(VersionKeeper::ofCopies(listPath), VersionHistory::Without))
        ofCopies.insert(version.hash);
    // Enough to find the base of a copy made within days; older versions rarely are one.
    constexpr int max = 50;
    QList<QStringList> found;
    for (const ListVersion &version : m_history.versions(listPath, VersionHistory::Without)) {
        if (found.size() == max)
            break;
        if (ofCopies.contains(version.hash))
            continue;
        if (const std::optional<QString> text = m_history.read(listPath, version.id))
            found.append(linesOfText(*text));
    }
    return found;
}

void VersionKeeper::rename(const QString &fromPath, const QString &toPath)
{
    keepWaiting();
    m_history.rename(fromPath, toPath);
    m_history.rename(ofCopies(fromPath), ofCopies(toPath));
}

QString VersionKeeper::ofCopies(const QString &listPath)
{
    // No list's name: lists end in their extension.
    return listPath + QStringLiteral(".conflict-copies");
}

} // namespace lists
