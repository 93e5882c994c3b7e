/*
 * Times steps of work, reads memory figures from /proc, and puts the finished rows out as a table
 * or as JSON. medianMs() empties the event queue with settle() around each step and reduces the
 * times with median(); both memory calls go through one parser, statusKb(). No state is kept
 * between calls.
 */
#include "measure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace bench {

// Sorts its own copy, as the list comes by value. An even count averages the two middle values:
// for 4 of them mid is 2, so those at 1 and 2. An empty list gives 0.
double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? values.at(mid) : (values.at(mid - 1) + values.at(mid)) / 2;
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

double medianMs(int runs, const std::function<void()> &step, const std::function<void()> &prepare)
{
    QList<double> times;
    times.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        // Works off what prepare left posted before the clock starts, or it would be charged to
        // step.
        settle();
        QElapsedTimer timer;
        timer.start();
        step();
        settle();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

namespace {

/** A figure in kB of /proc's status of a process (this one for 0), 0 where it can't be read. */
qint64 statusKb(qint64 pid, QByteArrayView field)
{
    QFile status(pid ? QStringLiteral("/proc/%1/status").arg(pid)
                     : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // Cuts off the field, the padding and the unit in turn: "VmRSS:   5120 kB" gives 5120.
        // Callers pass the field with its colon, so a longer name can't match.
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

} // namespace

qint64 residentKb()
{
    return statusKb(0, "VmRSS:");
}

qint64 peakRssKb(qint64 pid)
{
    return statusKb(pid, "VmHWM:");
}

namespace {

QString shown(double value, const QString &unit)
{
    // Keeps about three digits: 123.4 shows as 123, 12.34 as 12.3, 1.234 as 1.23 and 0.1234 as
    // 0.123.
    const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : value >= 1 ? 2 : 3;
    return QString::number(value, 'f', decimals) + u' ' + unit;
}

} // namespace

void printTable(const QList<Row> &rows)
{
    const char *format = "%-44s %11s   %-34s %11s %7s\n";
    std::printf(format, "figure", "", "floor", "", "ratio");
    QString group;
    for (const Row &row : rows) {
        // Rows of one group must stand together, as a heading is printed at each change from the
        // row before.
        if (row.group != group) {
            group = row.group;
            std::printf("-- %s\n", qPrintable(group));
        }
        // The mark below tests the unrounded ratio, so 2.004 prints as 2.00 and still gets its
        // '!'. A floor of 0 prints 0.00.
        const QString ratio = QString::number(row.ratio(), 'f', 2);
        std::printf(format, qPrintable(row.figure), qPrintable(shown(row.value, row.unit)),
                    qPrintable(row.floor), qPrintable(shown(row.floorValue, row.unit)),
                    qPrintable(ratio + (row.ratio() > 2 ? u'!' : u' ')));
    }
    std::fflush(stdout);
}

bool writeJson(const QList<Row> &rows, const QString &path)
{
    QJsonArray figures;
    for (const Row &row : rows) {
        figures.append(QJsonObject{
            {QStringLiteral("group"), row.group},
            {QStringLiteral("figure"), row.figure},
            {QStringLiteral("value"), row.value},
            {QStringLiteral("floor"), row.floor},
            {QStringLiteral("floor_value"), row.floorValue},
            {QStringLiteral("unit"), row.unit},
            {QStringLiteral("ratio"), row.ratio()},
        });
    }
    const QJsonObject machine{
        {QStringLiteral("cpu_cores"), QThread::idealThreadCount()},
        {QStringLiteral("os"), QSysInfo::prettyProductName()},
        {QStringLiteral("qt"), QString::fromLatin1(qVersion())},
    };
    const QJsonObject root{{QStringLiteral("machine"), machine},
                           {QStringLiteral("figures"), figures}};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(QJsonDocument(root).toJson()) > 0;
}

} // namespace bench
