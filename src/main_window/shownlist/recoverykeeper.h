#pragma once

#include "lists/recoverystore.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QThread;

/**
 * Keeps a recovery copy of the list shown while its text differs from what its file holds,
 * so that a crash or a kill loses nothing typed. The copy is written at most a second after
 * the first change not yet in it, however fast the changes come, records what the file held,
 * and is dropped once the text and the file agree. A large list's copy, when the delay is
 * over, is hashed and written on a thread of its own, the window going on; anything else that
 * touches the copies waits for it first.
 */
class RecoveryKeeper : public QObject
{
    Q_OBJECT

public:
    /** The list shown: an empty path while none is. */
    struct Shown
    {
        QString listPath;
        QString text;         // what the window shows
        QString fileText;     // what its file holds, as last read or written
        QByteArray fileBytes; // the bytes last read or written
        bool fileExists = true;
    };

    static constexpr int delayMilliseconds = 1000;
    /** A text at least this long is copied on a thread of its own once the delay is over. */
    static constexpr qsizetype asideLength = 512 * 1024;

    /** `base`: the user's state folder, above which the copies' folders are made private. */
    RecoveryKeeper(const QString &folder, const QString &base, std::function<Shown()> shown,
                   QObject *parent = nullptr);

    ~RecoveryKeeper() override;

    /** The shown text changed: its copy follows within the delay. */
    void changed();
    /** Brings the copy in line with the shown text now (after a write, before ending). */
    void settle();
    /** Drops the copy of a list that is gone. */
    void drop(const QString &listPath);
    /** Whether a copy holds the shown text now, so that the next start offers it back. */
    bool keepsShownText() const { return m_kept; }
    lists::RecoveryStore &store()
    {
        finishAside();
        return m_store;
    }

signals:
    /** The first copy that could not be written, and why; said once a run. */
    void failed(const QString &folder, const QString &reason);

private:
    /** Brings the copy in line; a large one on the thread, unless `now`. */
    void settle(bool now);
    void saved(const lists::RecoverySave &saved);
    /** Waits for the copy under way, if any, and takes what came of it. */
    void finishAside();

    lists::RecoveryStore m_store;
    std::function<Shown()> m_shown;
    QTimer m_timer;
    bool m_kept = false;
    // The hash of the file's bytes, worked out once for each version of the file.
    QByteArray m_hashedBytes;
    lists::RecoveryBase m_base;
    // A copy under way: what it was given, then what came of it; its thread's while it runs.
    struct Aside
    {
        QString listPath;
        QString text;
        bool fileExists = true;
        QByteArray fileBytes;
        bool hashed = false; // the base is m_base, already worked out
        lists::RecoveryBase base;
        lists::RecoverySave saved;
    };
    Aside m_asideWork;
    std::unique_ptr<QThread> m_aside;
    bool m_changedSinceAside = false;
};
