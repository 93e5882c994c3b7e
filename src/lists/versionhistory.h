#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lists {

/** One kept version of a list. */
struct ListVersion
{
    QString id; // names the version to read()
    QDateTime time;
    QStringList firstLines;
    qint64 bytes = 0;
    QString hash; // of its text, as hashOf() gives it
};

struct HistoryResult
{
    bool ok = false;
    QString error; // a reason to show when not ok
};

/**
 * Earlier versions of lists, each in a file of its own in a folder outside the lists folder
 * (so sync tools do not spread them), named by a hash of the list's path, the time and a hash
 * of the text: the names alone hold the history, which survives restarts and needs no index.
 * A list's versions are kept once per text; all of them together for at most `maxAgeDays`
 * and `maxBytes`, the oldest dropped first. A version is never stamped before one kept
 * earlier, so a clock set back keeps the order. Ages are counted to the clock, but never
 * further than a day past the newest version found at the first look, and from then on
 * only as far as the time this history has been in use: a clock set ahead, or a resume from
 * a long sleep, drops nothing for age (after a long absence, the next run does).
 *
 * The folder must be the user's own and closed to others (mode 0700, which it is given when
 * made here); otherwise nothing is kept or read, and the calls say why. Versions are written
 * 0600, under names opened exclusively and never through a link.
 */
class VersionHistory
{
public:
    static constexpr int maxAgeDays = 30;
    static constexpr qint64 maxBytes = 20 * 1024 * 1024;
    static constexpr int shownLines = 3; // the first lines given with each version

    VersionHistory(const QString &folder, std::function<QDateTime()> now);
    QString folder() const { return m_folder; }

    /**
     * Keeps `text` as the list's newest version. A text the list already has in its history
     * is not written again: that version becomes the newest.
     */
    HistoryResult keep(const QString &listPath, const QString &text);
    /** The same at a time read earlier: from a thread the clock is not for. */
    HistoryResult keep(const QString &listPath, const QString &text, const QDateTime &now);
    /** The same for a text given as its UTF-8, which is what is written. */
    HistoryResult keepUtf8(const QString &listPath, QByteArrayView utf8, const QDateTime &now);
    /**
     * Versions kept from now on are not synced to the disk: for texts every line of which
     * the list itself goes on holding (an item appended), where a power cut that takes the
     * version leaves all of it in the list.
     */
    void keepUnsynced() { m_synced = false; }
    enum FirstLines { With, Without };
    /** The list's versions, the newest first; their first lines read with them or not. */
    QList<ListVersion> versions(const QString &listPath, FirstLines firstLines = With) const;
    /** A version's text, when it is one of this list's and whole. */
    std::optional<QString> read(const QString &listPath, const QString &id) const;
    /** The same as the UTF-8 it is kept as. */
    std::optional<QByteArray> readUtf8(const QString &listPath, const QString &id) const;
    /** The history of a list that was renamed follows it. */
    HistoryResult rename(const QString &fromPath, const QString &toPath);
    /** Whether the folder is fit to hold versions; made when missing. */
    HistoryResult check() const;
    /** The hash that names a text's version. */
    static QString hashOf(const QString &text);

private:
    struct Entry
    {
        QString name;
        QString list;
        qint64 msecs = 0;
        QString hash;
        qint64 bytes = 0;
    };
    static std::optional<Entry> entryNamed(const QString &name);
    int openFolder(QString *error) const;
    QList<Entry> entries(int folder) const;
    /** The time ages are counted to: the clock's, unless it jumped past every version. */
    qint64 ageReference(const QList<Entry> &all, qint64 now) const;
    void prune(int folder, qint64 reference, QList<Entry> all);

    QString m_folder;
    std::function<QDateTime()> m_now;
    mutable std::optional<qint64> m_firstReference; // ageReference() at the first look
    mutable QElapsedTimer m_inUse;                  // since then
    bool m_synced = true;
};

} // namespace lists
