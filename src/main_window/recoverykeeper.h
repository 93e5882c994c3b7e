#pragma once

#include "lists/recoverystore.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

/**
 * Keeps a recovery copy of the list shown while its text differs from what its file holds,
 * so that a crash or a kill loses nothing typed. The copy is written a little after the last
 * change (one timer, restarted by each change) and dropped once the text and the file agree.
 */
class RecoveryKeeper : public QObject
{
    Q_OBJECT

public:
    /** The list shown: an empty path while none is. */
    struct Shown
    {
        QString listPath;
        QString text;     // what the window shows
        QString fileText; // what its file holds, as last read or written
    };

    static constexpr int delayMilliseconds = 2000;

    RecoveryKeeper(const QString &folder, std::function<Shown()> shown, QObject *parent = nullptr);

    /** The shown text changed: its copy follows after the delay. */
    void changed();
    /** Brings the copy in line with the shown text now (after a write, before ending). */
    void settle();
    /** Drops the copy of a list that is gone. */
    void drop(const QString &listPath);
    lists::RecoveryStore &store() { return m_store; }

signals:
    /** The first copy that could not be written, and why; said once a run. */
    void failed(const QString &folder, const QString &reason);

private:
    lists::RecoveryStore m_store;
    std::function<Shown()> m_shown;
    QTimer m_timer;
};
