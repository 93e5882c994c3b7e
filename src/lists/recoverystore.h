#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace lists {

/** What a list's file held when a recovery copy of its text was made. */
struct RecoveryBase
{
    enum State {
        Unknown, // a copy of an older run, which did not record it
        Missing, // there was no file
        Held     // the file held bytes of this size and hash
    } state
        = Unknown;
    qint64 size = 0;
    QByteArray hash; // hex SHA-256

    static RecoveryBase of(bool exists, const QByteArray &bytes);
    bool operator==(const RecoveryBase &) const = default;
};

/** A list's text that a run left unwritten. */
struct RecoveryCopy
{
    QString listPath; // absolute
    QString text;
    RecoveryBase base;
    QDateTime saved; // when the copy was written
};

/** What the next start does with a copy, by what the list's file holds now. */
enum class RecoveryOffer {
    Drop,         // the file holds the text already
    Restore,      // the file is as the copy found it: the text goes back into the list
    AsideChanged, // another program changed the file since: the text becomes a list of its own
    AsideDeleted  // the file is gone: the text becomes a list of its own
};

/** Compares the copy with its list's file now; never writes. */
RecoveryOffer offerFor(const RecoveryCopy &copy);

struct KeptRecovery
{
    bool ok = false;
    QString fileName; // the new list beside the copy's list
    QString error;    // the system's reason when not ok
};

/**
 * Writes a copy's text as a new list beside its list, named "NAME (recovered YYYY-MM-DD
 * HH-MM-SS)" in the time the copy was saved; never replaces a file.
 */
KeptRecovery keepRecoveredCopy(const RecoveryCopy &copy);

/** Why a folder for the program's own files cannot be trusted. */
struct PrivateFolder
{
    enum Fault {
        None,
        NotMade,     // the system refused to make it; error says why
        NotFolder,   // a file or a link stands there
        OthersOwn,   // another user owns it
        OthersWrite, // others can write in it
    } fault
        = None;
    QString path; // the folder at fault
    int error = 0;

    bool ok() const { return fault == None; }
    /** The reason, in the user's language. */
    QString message() const;
};

/**
 * Makes `folder` and every missing folder between it and `base` with mode 0700, and checks
 * that each folder below `base`, the folder itself included, is a real folder (no link) of the
 * user's own that no other user can write; one that others may read is made 0700. Where `base`
 * itself is missing it is made as usual.
 */
PrivateFolder makePrivateFolder(const QString &folder, const QString &base);

struct RecoverySave
{
    bool ok = false;
    bool firstFailure = false; // the first failed save of this store: the one to tell the user
    QString error;             // the reason when not ok
};

/**
 * The recovery copies of lists with unwritten changes, one file per list in a folder of
 * their own, named from a hash of the list's absolute path. Each copy records the path, what
 * the list's file held when it was made, and a checksum of the text, so a copy cut short or
 * damaged is never offered. Copies are never written through a link: each is made under a new
 * name with O_EXCL and O_NOFOLLOW in a folder of the user's own, then renamed into place.
 */
class RecoveryStore
{
public:
    /** Copies larger than this are never read whole, nor written. */
    static constexpr qint64 maxCopySize = 64 * 1024 * 1024;

    /** `base`: the folder above which the user's own folders begin (default: folder's parent). */
    explicit RecoveryStore(const QString &folder, const QString &base = {});
    QString folder() const { return m_folder; }

    /** Replaces the list's copy all at once: afterwards the old copy or the new one is there. */
    RecoverySave save(const QString &listPath, const QString &text, const RecoveryBase &base = {});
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
    QString m_base;
    bool m_failureReported = false;
};

} // namespace lists
