#pragma once

#include "lists/versionhistory.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>

class QThread;

/**
 * A large list's version kept on a thread of its own, so that the window goes on once the list
 * is shown: decoded, hashed and written there, in a folder of the user's own made as the state
 * folders are; the answer comes on the window's thread. One version at a time.
 */
class VersionAside : public QObject
{
    Q_OBJECT

public:
    /** A list at least this large is kept aside. */
    static constexpr qint64 asideBytes = 1024 * 1024;

    struct Kept
    {
        QString path; // the list's, as the history knows it
        QString text;
        QByteArray bytes;
        bool tried = false; // false where the text was too large to keep, or kept last already
        lists::HistoryResult result;
    };

    explicit VersionAside(std::function<void(const Kept &)> done, QObject *parent = nullptr);
    ~VersionAside() override;

    /**
     * Starts keeping `bytes`, the file of the list at `path`, as its newest version at `now`
     * (`keptLast`: the text kept last for that path, which costs nothing again).
     */
    void keep(const QString &historyFolder, const QString &stateHome, const QDateTime &now,
              const QString &path, const QByteArray &bytes, const QString &keptLast);
    /** Waits for the version under way, if any: its answer is given before this returns. */
    void finish();

private:
    std::function<void(const Kept &)> m_done;
    std::unique_ptr<QThread> m_thread;
    Kept m_kept; // the thread's alone until it ends
};
