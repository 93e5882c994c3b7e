/*
 * Times lists::mergeLines on a generated list and two edited copies of it, beside a dtl diff of
 * the base and one copy. The texts are built before any timing and passed by const reference, so
 * both measurements work on the same data. The sizes differ by a factor of two, which lets the
 * second row compare growth instead of time.
 */
#include "merge.h"

#include "lists/linemerge.h"

#include <dtl/dtl.hpp>

#include <QRandomGenerator>

namespace bench {

namespace {

struct Versions
{
    QStringList base;
    QStringList ours;
    QStringList theirs;
};

// A list of about `bytes` bytes of distinct-looking items, and two copies of it, each with
// `changes` edits, adds and removals at places spread over the whole list.
Versions versions(qsizetype bytes, int changes)
{
    // The fixed seed gives the same texts and the same edits on each run, so figures from
    // different runs stay comparable.
    QRandomGenerator random(23);
    Versions v;
    qsizetype size = 0;
    while (size < bytes) {
        const QString item = QStringLiteral("buy %1 of item %2 from the shop on the corner")
                                 .arg(random.bounded(100))
                                 .arg(random.bounded(1000000));
        // The 2 stands for the line end, which the items themselves do not hold; they are plain
        // ASCII, so characters count as bytes.
        size += item.size() + 2;
        v.base.append(item);
    }
    // Each version as read from its own text, sharing no line with the others.
    for (const QString &line : std::as_const(v.base)) {
        v.ours.append(QString(line.constData(), line.size()));
        v.theirs.append(QString(line.constData(), line.size()));
    }
    const auto change = [&random, changes](QStringList &lines, const QString &side) {
        for (int i = 0; i < changes; ++i) {
            // Drawn from the current size, since inserts and removals shift it. One generator
            // serves both sides, so theirs gets its own sequence of places.
            const qsizetype at = random.bounded(lines.size());
            // With 100 changes, i runs from 0 to 99: 34 replacements, 33 inserts and 33 removals,
            // so the list ends as long as it began.
            switch (i % 3) {
            case 0:
                lines[at] = side + QString::number(i);
                break;
            case 1:
                lines.insert(at, side + QString::number(i));
                break;
            default:
                lines.removeAt(at);
            }
        }
    };
    change(v.ours, QStringLiteral("ours "));
    change(v.theirs, QStringLiteral("theirs "));
    return v;
}

double mergeMs(const Versions &v, int runs)
{
    return medianMs(runs, [&] {
        const lists::LineMerge merged = lists::mergeLines(v.base, v.ours, v.theirs);
        Q_ASSERT(merged.lines.size() > 0);
    });
}

double diffMs(const Versions &v, int runs)
{
    return medianMs(runs, [&] {
        dtl::Diff<QString, QStringList> plain(v.base, v.ours);
        plain.compose();
        Q_ASSERT(plain.getEditDistance() > 0);
    });
}

} // namespace

QList<Row> mergeFigures(const Runs &runs)
{
    const QString group = QStringLiteral("merge");
    // Nine runs normally; with scale 4 the division gives 2, which is lifted to 3.
    const int n = std::max(3, 9 / runs.scale);
    const Versions large = versions(10 * 1024 * 1024, 100);
    const Versions half = versions(5 * 1024 * 1024, 100);

    QList<Row> rows;
    const double merge = mergeMs(large, n);
    const double diff = diffMs(large, n);
    rows.append({group, QStringLiteral("merge 10 MB, 100 changes on each side"), merge,
                 QStringLiteral("dtl's diff of base and ours"), diff, QStringLiteral("ms")});
    // Both sizes carry 100 changes a side, so just the length differs: a merge linear in the
    // length gives about 2 here, a quadratic one about 4.
    rows.append({group, QStringLiteral("growth 5 MB to 10 MB (bytes x2)"), merge / mergeMs(half, n),
                 QStringLiteral("growth of dtl's diff"), diff / diffMs(half, n),
                 QStringLiteral("x")});
    return rows;
}

} // namespace bench
