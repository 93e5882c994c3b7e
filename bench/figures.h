#pragma once

#include "measure.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <utility>

class QPlainTextEdit;

namespace bench {

/** How many times each figure is taken; the quick run takes fewer, to try the program out. */
struct Runs
{
    int startup = 21; // the toolkit's own start under X11 varies by 10-25 ms: many runs
    int scale = 1;    // divides the in-process repetitions
    int idleSeconds = 20;
};

/**
 * Start-up and peak memory, each from fresh processes of this program (see startChild), on
 * the given Qt platform ("offscreen", or "xcb" with DISPLAY set to a real X server).
 */
QList<Row> startupFigures(const QString &emptyDir, const QString &fullDir, int lists,
                          const Runs &runs,
                          const QString &platformName = QStringLiteral("offscreen"));
/** Start-up with a history of 10,000 earlier versions, against the same with none. */
QList<Row> historyStartupFigures(const Runs &runs);
/** The same under a real X server (Xvfb) of its own; none, and a message, where there is none. */
QList<Row> x11StartupFigures(const QString &emptyDir, const QString &fullDir, int lists,
                             const Runs &runs);
/** CPU time and wakeups of a shown window left alone, against the bare window's. */
QList<Row> idleFigures(const QString &dir, const Runs &runs,
                       const QString &platformName = QStringLiteral("offscreen"));
/**
 * The program itself with its module under Xvfb, with a session bus and without: peak memory,
 * and wakeups by thread over a minute once settled, each beside the design window.
 */
QList<Row> userStartFigures();
/** Peak memory a fresh process needs to show a large list, against the goal and bare Qt. */
QList<Row> largeListMemoryFigures(const Runs &runs);
QList<Row> loadFigures(const Runs &runs);
QList<Row> addFigures(const Runs &runs);
/** `molvane --add` with no window, each a fresh process, against the Qt Core floor. */
QList<Row> addCommandFigures(const Runs &runs);
/** `molvane --add` with no window against Taskwarrior's `task add`, fresh folders each. */
QList<Row> peerAddFigures(const Runs &runs);
/** Switching between two lists in directories of each of the given sizes. */
QList<Row> switchFigures(const QList<int> &sizes, const Runs &runs);

/** Removing three pages of a 10 MB list, and Enter on it, against bare Qt doing the same. */
QList<Row> editingFigures(const Runs &runs);
/** Memory after ten such removals, each in a fresh process, against the goal and bare Qt. */
QList<Row> editingMemoryFigures(const Runs &runs);
/** Ctrl+D, hiding, showing and removing done items on a 10 MB list, against bare Qt. */
QList<Row> doneItemFigures(const Runs &runs);
/**
 * How long a key typed in the item box waits for the paint that shows it: while a 100 MB list
 * loads, while a 10 MB list merges another program's change or a conflict copy, while Find in
 * every list searches 10 lists of 10 MB, and after.
 */
QList<Row> echoFigures(const Runs &runs);

struct EchoWaits
{
    double longestMs = 0;
    double medianMs = 0;
    double peakOverHeldKb = 0; // the peak resident set over what the window held as it began
};
/**
 * Types into the item box of a window showing `list` in a child while it works (`kind`: load,
 * merge, conflict, find, hide or show its done items, see echoChild()): the waits of a key for
 * its echo.
 */
EchoWaits echoWaits(const QString &kind, const QByteArray &list);
/** Whether the list box has hidden all its done items: the last of them, as it hides from the top.
 */
bool lastDoneHidden(const QPlainTextEdit *listBox);

/** The child side of the editing memory figure: loads, removes ten times, reports memory. */
int editChild(const QString &kind, const QString &dir);
/** The child side of the echo figures: types while the list loads, merges or is searched
 * (`kind`: load, merge, conflict, find) or its done items are hidden or shown (hide, show),
 * reports the waits. */
int echoChild(const QString &kind, const QString &dir);

/** The child side of a start-up figure: builds the window or the floor, then reports. */
int startChild(const QString &kind, const QString &dir, const QElapsedTimer &sinceMain);
/** The child side of the idle figure: shows the window or the floor, says so, then idles. */
int idleChild(const QString &kind, const QString &dir);
/** The child side of the memory figure: shows the list file, then reports its peak memory. */
int loadChild(const QString &kind, const QString &dir);

} // namespace bench
