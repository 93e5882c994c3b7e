#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace lists {

/** A list's text that a run left unwritten. */
struct RecoveryCopy
{
    QString listPath; // absolute
    QString text;
};

struct RecoverySave
{
    bool ok = false;
    bool firstFailure = false; // the first failed save of this store: the one to tell the user
    QString error;             // the reason when not ok
};

/**
 * The recovery copies of lists with unwritten changes, one file per list in a folder of
 * their own, named from a hash of the list's absolute path. Each copy records the path and
 * a checksum of the text, so a copy cut short or damaged is never offered.
 */
class RecoveryStore
{
public:
    /** Copies larger than this are never read whole, nor written. */
    static constexpr qint64 maxCopySize = 64 * 1024 * 1024;

    explicit RecoveryStore(const QString &folder);
    QString folder() const { return m_folder; }

    /** Replaces the list's copy all at once: afterwards the old copy or the new one is there. */
    RecoverySave save(const QString &listPath, const QString &text);
    /** Drops the list's copy; true when no copy of it is left. */
    bool remove(const QString &listPath);
    /** The list's copy when there is a sound one. */
    std::optional<QString> load(const QString &listPath) const;
    /**
     * Every sound copy in the folder, by path, for lists whose folder still exists (the list
     * file itself may be gone: its text is still worth offering).
     */
    QList<RecoveryCopy> pending() const;

private:
    QString copyPath(const QString &listPath) const;

    QString m_folder;
    bool m_failureReported = false;
};

} // namespace lists
