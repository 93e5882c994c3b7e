#pragma once

#include "lists/conflictcopies.h"
#include "lists/versionhistory.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace lists {

/**
 * The versions of the lists kept around each change of a list's file: the one read, the one a
 * write replaces, the one written, both sides of a merge and of a conflict copy's merge. The
 * version kept last costs nothing the next time (a list read again as it was). A conflict
 * copy's text and what merging one made are kept too, but are never a base for another copy:
 * they hold lines that copy never had, which over them would look removed by it. They are
 * known as such, in later runs too, by a second copy of each under a name of their own.
 *
 * With a delay, the first version kept (at start, the version read) waits that long, or
 * until the history is next read or kept into: a start-up does not wait for a history of
 * thousands of versions.
 *
 * A large version (a file's decoded there) is hashed and written on a thread of its own, so
 * the window goes on meanwhile; what came of it is taken on the keeper's thread. Versions
 * kept while one is under way wait their turn there, and anything that reads the history on
 * the keeper's thread waits for them all: versions stay in the order they came, and none is
 * lost at the end.
 */
class VersionKeeper
{
public:
    /** A list's file at least this large is kept on a thread of its own. */
    static constexpr qint64 asideBytes = 1024 * 1024;

    /**
     * `folder`: the history's, made private under `stateHome` when missing. `tell`: the first
     * failure of a run to keep a version, for the user.
     */
    VersionKeeper(const QString &folder, const QString &stateHome, std::function<QDateTime()> now,
                  std::function<void(const QString &)> tell, int delayMs = 0);
    ~VersionKeeper();
    VersionKeeper(const VersionKeeper &) = delete;
    VersionKeeper &operator=(const VersionKeeper &) = delete;

    /** The history, with every version kept so far in it. */
    VersionHistory &history();

    /** Keeps a list's text as its newest version; whether it is in the history (or waits). */
    bool keepText(const QString &listPath, const QString &text);
    /** The same for the bytes of a list's file, the text as a load would read every line. */
    void keepBytes(const QString &listPath, const QByteArray &bytes);
    /** A conflict copy merged into its list: the list as it was, the copy's text, the merge. */
    void keepCopyMerge(const QString &listPath, const QString &before, const QString &copyText,
                       const QString &merged);
    /** The list's versions that may be a conflict copy's base, the newest first. */
    QList<QStringList> copyBases(const QString &listPath);
    /** The same, read from a history on any one thread. */
    static QList<QStringList> copyBases(VersionHistory &history, const QString &listPath);
    /** The same as UTF-8, each read only when asked for: the history must outlive it. */
    static NextVersion copyBaseVersions(VersionHistory &history, const QString &listPath);
    /** A list was renamed: its versions follow it. */
    void rename(const QString &fromPath, const QString &toPath);

    /** The same into a history on any one thread, at `now`; the first failure if any. */
    static HistoryResult keepCopyMerge(VersionHistory &history, const QDateTime &now,
                                       const QString &listPath, const QString &before,
                                       const QString &copyText, const QString &merged);
    /** The same of texts given as their UTF-8. */
    static HistoryResult keepCopyMerge(VersionHistory &history, const QDateTime &now,
                                       const QString &listPath, QByteArrayView before,
                                       QByteArrayView copyText, QByteArrayView merged);

    /**
     * Runs `work` on the history's thread after the versions kept so far, given the time it
     * was asked at, then `done` on the keeper's; once the keeper is going, `done` is not
     * called, and `work` only if it had begun.
     */
    void aside(std::function<void(VersionHistory &, const QDateTime &now)> work,
               std::function<void()> done);

private:
    // The first version kept, while the delay lasts: a text, or a large file's bytes.
    struct Waiting
    {
        QString listPath;
        QString text;
        QByteArray bytes;
    };
    // Work on the history's thread, then what came of it taken on the keeper's.
    struct Job
    {
        std::function<void(VersionHistory &)> work;
        std::function<void()> done;
        bool keeps = false; // a version kept, not another's work
    };

    /** Every version asked for so far into the history: the one waiting, the one aside. */
    void keepPending();
    void keepWaiting();
    /** Where the texts that came of a list's conflict copies are kept once more. */
    static QString ofCopies(const QString &listPath);
    bool keepNow(const QString &listPath, const QString &text);
    /** A version kept on the history's thread: a text, or a file's bytes decoded there. */
    void keepAside(const QString &listPath, const QString &text, const QByteArray &bytes);
    void queue(Job job);
    void startNext();
    /** Waits for the job under way, if any, and takes what came of it. */
    void takeRunning();
    /** Every job queued done, in order, the rest on this thread. */
    void finishAside();
    void makeFolder();
    /** What came of keeping a version; whether it is in the history. */
    bool took(const QString &listPath, const QString &text, const HistoryResult &result);

    std::function<QDateTime()> m_now;
    VersionHistory m_history;
    QTimer m_delay;
    std::optional<Waiting> m_waiting;
    QString m_stateHome;
    std::function<void(const QString &)> m_tell;
    bool m_toldFailure = false;
    // The last version kept, so that the same one costs nothing the next time: its text, or
    // none where it was kept as the file's bytes.
    QString m_keptPath;
    QString m_keptText;
    QByteArray m_keptBytes;
    QObject m_owner; // on the keeper's thread, where what came of a version aside is taken
    std::deque<Job> m_queue;
    std::optional<Job> m_running; // its thread's alone while it runs
    std::unique_ptr<QThread> m_aside;
    quint64 m_asides = 0; // started so far, to know a late word from one finished already
};

} // namespace lists
