#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace bench {

/** One line of the table: what was measured beside what bare Qt needs for the same work. */
struct Row
{
    QString group;
    QString figure;
    double value = 0;
    QString floor;
    double floorValue = 0;
    QString unit; // "ms", "MB" or "x" (a growth against the growth of the work)
    double ratio() const { return floorValue > 0 ? value / floorValue : 0; }
};

/**
 * The median, in milliseconds, of runs timed calls of step; prepare runs untimed before
 * each call. Both are followed by settle(), timed with the step, so paints count.
 */
double medianMs(int runs, const std::function<void()> &step,
                const std::function<void()> &prepare = {});

/** Runs what is pending (posted events, layout, paints) until the queue is empty. */
void settle();

/** The peak resident set of this process, or of the one of that id, in kilobytes. */
qint64 peakRssKb(qint64 pid = 0);
/** The resident set of this process now, in kilobytes. */
qint64 residentKb();

double median(QList<double> values);

void printTable(const QList<Row> &rows);
bool writeJson(const QList<Row> &rows, const QString &path);

} // namespace bench
