#pragma once

#include "measure.h"

#include <QElapsedTimer>

namespace bench {

/** How many times each figure is taken; the quick run takes fewer, to try the program out. */
struct Runs
{
    int startup = 11;
    int scale = 1; // divides the in-process repetitions
};

/** Start-up and peak memory, each from fresh processes of this program (see startChild). */
QList<Row> startupFigures(const QString &emptyDir, const QString &fullDir, int lists,
                          const Runs &runs);
QList<Row> loadFigures(const Runs &runs);
QList<Row> addFigures(const Runs &runs);
/** Switching between two lists in directories of each of the given sizes. */
QList<Row> switchFigures(const QList<int> &sizes, const Runs &runs);

/** The child side of a start-up figure: builds the window or the floor, then reports. */
int startChild(const QString &kind, const QString &dir, const QElapsedTimer &sinceMain);

} // namespace bench
