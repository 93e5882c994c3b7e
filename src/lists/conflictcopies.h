#pragma once

#include "lists/linemerge.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lists {

/** A sync tool's conflict copy of a list, known by its file name. */
struct ConflictCopy
{
    enum Tool { Syncthing, Nextcloud, Dropbox } tool = Syncthing;
    /** The file name of the list it is a copy of, its extension spelt as the copy's. */
    QString listFileName;
};

/**
 * Whether a file name is one a sync tool gives the other version of a list when two machines
 * changed it at once, and of which list:
 * - Syncthing: `NAME.sync-conflict-YYYYMMDD-HHMMSS-DEVICE.mv3`;
 * - Nextcloud and ownCloud: `NAME (conflicted copy YYYY-MM-DD HHMMSS).mv3`;
 * - Dropbox: `NAME (WHO's conflicted copy YYYY-MM-DD).mv3`.
 * The date and time must be real ones; `.mv3` in any letter case.
 */
std::optional<ConflictCopy> conflictCopyOf(const QString &fileName);

/** The lines of a list text (joined by CR LF as lists store them, or by LF). */
QStringList linesOfText(const QString &text);

/** A list's text as its UTF-8, and its lines as linesOfText() splits them: views into it. */
struct Utf8Lines
{
    QByteArray text;
    QByteArrayList lines;
};
/** The lines of the text whose UTF-8 this is, a leading mark left out as a decode leaves it. */
Utf8Lines utf8LinesOfText(QByteArray utf8);
/** Versions of a list, the newest first, each read only when asked for; none once all were. */
using NextVersion = std::function<std::optional<Utf8Lines>()>;

/**
 * Merges a conflict copy into its list over the base that fits them best among earlier
 * versions of the list (the newest first): the newest over which the two changed no line in
 * common, else the one that leaves the fewest lines changed by both. A version equal to the
 * list or to the copy is no base: one side's own text would make the other's changes look
 * like the only ones, and drop the first side's. Nor is a copy's text or a version merged
 * from copies (the caller leaves them out): it holds lines this copy never had, which over it
 * would look removed by this copy. Nothing where no version can be a base; where the copy
 * holds the list's very lines, the list itself.
 */
std::optional<LineMerge> mergeConflictCopy(const QList<QStringList> &versions,
                                           const QStringList &list, const QStringList &copy);

/** What becomes of a conflict copy found beside its list. */
enum class CopyVerdict {
    Merge,       // merged into the list on its own, the copy then moved to the trash
    NoBase,      // no kept version fits: the copy stays a list of its own, offered to merge
    NotOurs,     // it or the list belongs to another user: the same, never moved to the trash
    RemovesMost, // the merge would remove more of the list than it keeps: the same
    TooLarge,    // many times the list's size, no version of it: the same, not even read
};

struct CopyMerge
{
    CopyVerdict verdict = CopyVerdict::NoBase;
    std::optional<LineMerge> merge; // with Merge
};

struct Utf8CopyMerge
{
    CopyVerdict verdict = CopyVerdict::NoBase;
    std::optional<Utf8LineMerge> merge; // with Merge
    Utf8Lines base;                     // what the merge's lines may be views into
};

/** Whether a copy of this size is too large to be taken for a version of its list. */
bool copyTooLarge(qint64 copyBytes, qint64 listBytes);

/**
 * Whether a copy is merged into its list on its own, and how. `ownedAlike`: the copy's file
 * and the list's belong to the user, as read (anyone who may write the folder can name a file
 * as a sync tool would).
 */
CopyMerge judgeConflictCopy(const QList<QStringList> &versions, const QStringList &list,
                            const QStringList &copy, qint64 listBytes, qint64 copyBytes,
                            bool ownedAlike);
/**
 * The same of lines given as UTF-8, over versions read one at a time: only the best base so far
 * and the one being tried are held.
 */
Utf8CopyMerge judgeConflictCopy(const NextVersion &versions, const QByteArrayList &list,
                                const QByteArrayList &copy, qint64 listBytes, qint64 copyBytes,
                                bool ownedAlike);

} // namespace lists
