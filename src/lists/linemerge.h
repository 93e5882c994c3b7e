#pragma once

#include <QByteArrayList>
#include <QStringList>

namespace lists {

/** The result of merging two versions of a list that both came from one base. */
template <typename Line> struct BasicLineMerge
{
    QList<Line> lines;
    int conflicts = 0;     // places where both sides changed the same lines, each differently
    int conflictLines = 0; // lines of `lines` at those places
};
using LineMerge = BasicLineMerge<QString>;
/** Lines as their UTF-8 bytes. */
using Utf8LineMerge = BasicLineMerge<QByteArray>;

/**
 * Merges ours and theirs, both changed from base, line by line, as git's three-way merge
 * does, except that an overlap keeps both sides instead of marking a conflict:
 * - changes that do not overlap are all applied, and a change both sides made appears once;
 * - where both changed the same lines, the lines of base that either side removed stay
 *   removed, and every line either side wrote is kept, ours first (a line both wrote there
 *   appears once), so nothing typed is dropped;
 * - each line is an item as the user sees it: the same text twice is two items, and blank
 *   or `#  ` items are lines like any other;
 * - a done mark (lists/donemark.h) is a change of its own: an item one side ticked or
 *   unticked and the other edited is one line, with the new text and the new mark; an item
 *   ticked on one side and removed on the other is removed.
 *
 * Line ends are the caller's: split the texts into lines without their ends (CR LF and LF
 * alike) before, and join the result with the file's own ends after.
 *
 * Two diffs of base with each side, in time linear in the size while the changes are few.
 */
LineMerge mergeLines(const QStringList &base, const QStringList &ours, const QStringList &theirs);
/**
 * The same merge of lines given as valid UTF-8, each line's bytes (views into the files' own
 * bytes need no copy): the lines of the merge of the same lines decoded, as UTF-8.
 */
Utf8LineMerge mergeLines(const QByteArrayList &base, const QByteArrayList &ours,
                         const QByteArrayList &theirs);

/**
 * For a copy of a list with no known base: the list with the copy's lines that it lacks
 * added at their places in the copy. The list's own lines all stay, in their order; a line
 * the copy holds more often than the list is added as many times as it is missing. An item
 * that differs only by its done mark is the same line.
 * Line ends as for mergeLines.
 */
QStringList addMissingLines(const QStringList &list, const QStringList &copy);

/** Where a line of a list went when the list changed. */
struct FollowedLine
{
    qsizetype line = 0; // its place in the changed list; for a line changed or removed, where
                        // what replaced it begins
    bool kept = false;  // the line itself is still there, unchanged
};

/** Lines of one version, from `first`, replaced by lines of another, from `from`. */
struct LineChange
{
    qsizetype first = 0;
    qsizetype removed = 0;
    qsizetype from = 0;
    qsizetype inserted = 0;

    friend bool operator==(const LineChange &, const LineChange &) = default;
};

/** What makes `after` of `before`, first to last, by the same diff as mergeLines. */
QList<LineChange> lineChanges(const QStringList &before, const QStringList &after);
/** The same of lines given as valid UTF-8, as for mergeLines. */
QList<LineChange> lineChanges(const QByteArrayList &before, const QByteArrayList &after);

/**
 * Each line of `before` followed into `after` by the same diff as mergeLines: a caret, a
 * selection or an open edit goes on at its own line, wherever the change moved it.
 */
QList<FollowedLine> followLines(const QStringList &before, const QStringList &after);
/** The same from the changes between them, `before` holding `beforeSize` lines. */
QList<FollowedLine> followLines(const QList<LineChange> &changes, qsizetype beforeSize,
                                qsizetype afterSize);

} // namespace lists
