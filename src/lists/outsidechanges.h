#pragma once

#include "lists/encoding.h"
#include "lists/listfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace lists {

/** A list file by name, with the bytes it holds. */
using NamedBytes = std::pair<QString, QByteArray>;

/** Another program's version of the list's file, and the bytes it was changed from. */
struct OutsideChange
{
    QByteArray base;
    QByteArray theirs;

    bool operator==(const OutsideChange &) const = default;
};
using OutsideChangeList = QList<OutsideChange>;

/** The list shown as the window holds it when news of its file comes. */
struct ShownState
{
    bool busy = false;        // a load or a switch is under way: the rest is not asked for then
    QString read;             // the text as last read from or written to the file
    QString shown;            // the text the window shows
    bool unkeptApart = false; // another program's version still waits to be kept apart
};

/**
 * What the window does with what other programs did to the list it shows: read it again,
 * merge it with the window's changes and on which base, keep it apart, write it back, or
 * follow it under another name. Decides only: the window reads the files and applies it.
 */
class OutsideChanges
{
public:
    /** Once the list shown changed in its file. */
    enum class OnChange {
        Wait,   // once the load is over, with the list it leaves
        Reload, // nothing of the window's own is at stake: shown as it now is
        Merge,  // merged with the window's changes
    };
    static OnChange onChange(const ShownState &window);

    /** Once the list shown is gone from the folder. */
    enum class OnGone {
        Wait,         // once the load is over
        FollowRename, // renamed elsewhere: it goes on under the new name
        WriteBack,    // the window holds changes: they are the list now
        ReadAgain,    // the default list keeps its entry, empty
        Leave,        // no list is shown any more, as after Delete
    };
    static OnGone onGone(const ShownState &window, bool renamed, bool isDefaultList);

    /** Why another program's version is kept as a list of its own, never merged. */
    enum class Apart {
        No,
        Link,     // a link was put in the list's place
        HoldsNul, // it holds NUL characters now
        Encoding, // its encoding changed
    };

    /**
     * Adds the newest bytes the other program wrote, `now`, to the changes to merge, against
     * what the window last read or wrote there, `known`: a change from those bytes takes
     * them as its newest, else it is a change of its own.
     */
    static void takeNewest(OutsideChangeList &changes, const QByteArray &known,
                           const QByteArray &now);

    struct Merge
    {
        Apart apart = Apart::No;
        QByteArray keptApart;            // the version to keep apart, when apart
        qsizetype taken = 0;             // the changes merged, from the first
        QString text;                    // the result, lines joined by CR LF
        int overlaps = 0;                // places where both changed the same items
        LineEnd lineEnd = LineEnd::CrLf; // the file's from now on
    };
    /**
     * Merges the changes, in order, into the window's text, each over its own base. The file
     * goes on with the line end a load of the newest version would read in it; a version that
     * cannot be merged as text stops the merge, to be kept apart.
     */
    static Merge merge(const QString &ours, const OutsideChangeList &changes, Encoding encoding,
                       LineEnd lineEnd);
    /**
     * Whether merge() may be made on the bytes themselves (mergeUtf8()): the list is UTF-8, the
     * window's text goes to UTF-8 and back unchanged, and every version is UTF-8 text, so that
     * none is kept apart.
     */
    static bool mergesAsUtf8(const QString &ours, const OutsideChangeList &changes,
                             Encoding encoding);
    struct Utf8Merge
    {
        QByteArray text; // the UTF-8 of merge()'s text, with room for the last line end
        qsizetype taken = 0;
        int overlaps = 0;
        LineEnd lineEnd = LineEnd::CrLf;
    };
    /**
     * merge() made on the window's text as UTF-8 and on each version's bytes, their lines
     * views into them: none of them decoded, no string for a line.
     */
    static Utf8Merge mergeUtf8(const QByteArray &ours, const OutsideChangeList &changes,
                               LineEnd lineEnd);
    /**
     * The same into a file the window wrote and left before the last changes reached it;
     * neither side loses a line.
     */
    static Merge mergeIntoFile(const ListFile &file, const OutsideChangeList &changes);

    /** Whether another program's version can be merged with a list kept in `encoding`. */
    static Apart whyApart(const ListFile &theirs, const QByteArray &bytes, Encoding encoding);

    /**
     * Whether `changed` is the list `known` with changes: it keeps more of its lines than it
     * drops, each line counted as often as it stands there.
     */
    static bool followsFrom(const QByteArray &known, const QByteArray &changed);
    /**
     * Where the list shown went, once its file is gone: of the lists that came since it was
     * read, the only one holding the bytes it last held, or else the only one that follows
     * from them (another window wrote its changes before it renamed the list). Two such lists
     * are a copy, not a rename; an empty list says nothing of where it went.
     */
    static std::optional<QString> renamedTo(const QByteArray &known,
                                            const QList<NamedBytes> &cameSince);
};

} // namespace lists
