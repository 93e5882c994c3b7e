#include "lists/linemerge.h"

#include "lists/donemark.h"
#include "lists/encoding.h"

#include <QHash>

#include <dtl/dtl.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

namespace lists {

namespace {

bool sameLine(const QString &x, const QString &y)
{
    return x.size() == y.size()
           && (x.constData() == y.constData()
               || std::memcmp(x.constData(), y.constData(), size_t(x.size()) * sizeof(QChar)) == 0);
}

bool sameLine(const QByteArray &x, const QByteArray &y)
{
    return x == y;
}

// A run of lines of one version: the diff compares these first, then the lines of the runs
// that differ, so the work grows with the list's length and not its length times the changes.
template <typename Line> struct Chunk
{
    const QList<Line> *lines = nullptr;
    qsizetype first = 0;
    qsizetype last = 0;
    quint64 hash = 0;

    qsizetype size() const { return last - first; }
    friend bool operator==(const Chunk &a, const Chunk &b)
    {
        if (a.hash != b.hash || a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (!sameLine(a.lines->at(a.first + i), b.lines->at(b.first + i)))
                return false;
        }
        return true;
    }
};

// A quick hash of a line's UTF-16, eight bytes a step: Qt's own reads a byte at a time where it
// may not use the processor's AES instructions, and took half a large merge's time. Chunks that
// hash alike are still compared line by line.
quint64 mixed(quint64 hash, quint64 word)
{
    return ((hash << 7) | (hash >> 57)) + word;
}

quint64 finished(quint64 hash)
{
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 32;
    hash *= 0xc4ceb9fe1a85ec53ULL;
    return hash ^ (hash >> 29);
}

quint64 lineHash(const QString &line)
{
    const char *bytes = reinterpret_cast<const char *>(line.constData());
    size_t left = size_t(line.size()) * sizeof(QChar);
    quint64 hash = left;
    for (; left >= 8; left -= 8, bytes += 8) {
        quint64 word;
        std::memcpy(&word, bytes, 8);
        hash = mixed(hash, word);
    }
    quint64 word = 0;
    std::memcpy(&word, bytes, left);
    return finished(mixed(hash, word));
}

// The same value as for the line decoded: the cuts between chunks, and so the diff, are those
// of the text.
quint64 lineHash(const QByteArray &utf8)
{
    const auto *bytes = reinterpret_cast<const uchar *>(utf8.constData());
    const size_t size = size_t(utf8.size());
    if (!std::all_of(bytes, bytes + size, [](uchar c) { return c < 0x80; }))
        return lineHash(decodeUtf8(utf8));
    // ASCII: each byte one UTF-16 unit, laid out in the word as the text's would be.
    const auto word = [](const uchar *from, size_t count) {
        char16_t units[4] = {};
        std::copy(from, from + count, units);
        quint64 packed = 0;
        std::memcpy(&packed, units, count * sizeof(char16_t));
        return packed;
    };
    quint64 hash = size * sizeof(char16_t);
    size_t at = 0;
    for (; at + 4 <= size; at += 4)
        hash = mixed(hash, word(bytes + at, 4));
    return finished(mixed(hash, word(bytes + at, size - at)));
}

// Cuts after each line whose hash ends in four zero bits, about 16 lines a chunk: the cuts
// follow the text, so a change moves no cut but its own. Runs of one line repeated are cut
// at 64 lines.
template <typename Line> std::vector<Chunk<Line>> chunks(const QList<Line> &lines)
{
    constexpr qsizetype longest = 64;
    std::vector<Chunk<Line>> out;
    out.reserve(size_t(lines.size() / 12 + 1));
    Chunk<Line> chunk{&lines, 0, 0, 0};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const quint64 hash = lineHash(lines.at(i));
        chunk.hash = chunk.hash * 31 + hash;
        chunk.last = i + 1;
        if ((hash & 15) == 0 || chunk.size() == longest) {
            out.push_back(chunk);
            chunk = Chunk<Line>{&lines, i + 1, i + 1, 0};
        }
    }
    if (chunk.size() > 0)
        out.push_back(chunk);
    return out;
}

// dtl's O(NP) diff takes about (M + N) * P steps, P the lines of the shorter side outside the
// longest common part: fine while changes are few, hours for a large list reordered or changed
// throughout. So each diff has a budget of comparisons; past it every pair compares equal, so
// that dtl ends at once, and its script is thrown away: the run counts as replaced whole (the
// merge then keeps both sides there, so nothing is lost).
constexpr qint64 comparisonBudget = 10'000'000;

template <typename T> class BudgetedCompare : public dtl::Compare<T>
{
public:
    explicit BudgetedCompare(qint64 *left)
        : m_left(left)
    {
    }
    bool impl(const T &a, const T &b) const override
    {
        if (*m_left <= 0)
            return true;
        --*m_left;
        return a == b;
    }

private:
    qint64 *m_left;
};

enum class Step { Common, Removed, Added };

// dtl's diff of a with b, given to `step` as runs: lines in both, only in a, only in b. In a
// run of changes the lines of a come first.
template <typename Line, typename StepFunction>
void diffLines(const std::vector<Chunk<Line>> &aChunks, const std::vector<Chunk<Line>> &bChunks,
               StepFunction given)
{
    // Runs of changes gathered, to give the lines of a first: dtl's own way to order them
    // (deletesFirst) inserts into the middle of its script, and takes quadratic time.
    qsizetype removed = 0;
    qsizetype added = 0;
    const auto flush = [&] {
        if (removed > 0)
            given(Step::Removed, removed);
        if (added > 0)
            given(Step::Added, added);
        removed = added = 0;
    };
    const auto step = [&](Step kind, qsizetype lines) {
        if (kind == Step::Removed) {
            removed += lines;
        } else if (kind == Step::Added) {
            added += lines;
        } else {
            flush();
            given(Step::Common, lines);
        }
    };

    static const QList<Line> none;
    const QList<Line> &a = aChunks.empty() ? none : *aChunks.front().lines;
    const QList<Line> &b = bChunks.empty() ? none : *bChunks.front().lines;
    const auto refine = [&](qsizetype aFirst, qsizetype aLast, qsizetype bFirst, qsizetype bLast) {
        const auto replaced = [&] {
            if (aFirst < aLast)
                step(Step::Removed, aLast - aFirst);
            if (bFirst < bLast)
                step(Step::Added, bLast - bFirst);
        };
        if (aFirst == aLast || bFirst == bLast)
            return replaced();
        qint64 left = comparisonBudget;
        dtl::Diff<Line, QList<Line>, BudgetedCompare<Line>> diff(
            a.mid(aFirst, aLast - aFirst), b.mid(bFirst, bLast - bFirst), false,
            BudgetedCompare<Line>(&left));
        diff.compose();
        if (left <= 0)
            return replaced();
        for (const auto &edit : diff.getSes().getSequence()) {
            step(edit.second.type == dtl::SES_COMMON   ? Step::Common
                 : edit.second.type == dtl::SES_DELETE ? Step::Removed
                                                       : Step::Added,
                 1);
        }
    };

    qint64 left = comparisonBudget;
    dtl::Diff<Chunk<Line>, std::vector<Chunk<Line>>, BudgetedCompare<Chunk<Line>>> diff(
        aChunks, bChunks, BudgetedCompare<Chunk<Line>>(&left));
    diff.compose();
    if (left <= 0) {
        step(Step::Removed, a.size());
        step(Step::Added, b.size());
        flush();
        return;
    }
    qsizetype aAt = 0;
    qsizetype bAt = 0;
    qsizetype aChanged = 0; // where the run of changed chunks began
    qsizetype bChanged = 0;
    for (const auto &edit : diff.getSes().getSequence()) {
        const qsizetype lines = edit.first.size();
        switch (edit.second.type) {
        case dtl::SES_COMMON:
            refine(aChanged, aAt, bChanged, bAt);
            step(Step::Common, lines);
            aAt += lines;
            bAt += lines;
            aChanged = aAt;
            bChanged = bAt;
            break;
        case dtl::SES_DELETE:
            aAt += lines;
            break;
        case dtl::SES_ADD:
            bAt += lines;
            break;
        }
    }
    refine(aChanged, aAt, bChanged, bAt);
    flush();
}

// One side's change: base lines [start, end) replaced by the side's lines [from, to).
struct Hunk
{
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype from = 0;
    qsizetype to = 0;
    bool ours = false;
};

template <typename Line>
std::vector<Hunk> changes(const std::vector<Chunk<Line>> &base, const QList<Line> &side, bool ours)
{
    std::vector<Hunk> hunks;
    Hunk hunk{0, 0, 0, 0, ours};
    bool open = false;
    diffLines(base, chunks(side), [&](Step step, qsizetype lines) {
        if (step == Step::Common) {
            if (open)
                hunks.push_back(hunk);
            open = false;
            hunk.start = hunk.end = hunk.end + lines;
            hunk.from = hunk.to = hunk.to + lines;
            return;
        }
        open = true;
        if (step == Step::Removed)
            hunk.end += lines;
        else
            hunk.to += lines;
    });
    if (open)
        hunks.push_back(hunk);
    return hunks;
}

// An insertion touches a range only strictly inside it: at either edge it goes before or
// after the range's lines without meeting them.
bool overlaps(qsizetype start, qsizetype end, const Hunk &h)
{
    const bool empty = start == end;
    const bool hEmpty = h.start == h.end;
    if (empty && hEmpty)
        return start == h.start;
    if (empty)
        return h.start < start && start < h.end;
    if (hEmpty)
        return start < h.start && h.start < end;
    return h.start < end && start < h.end;
}

enum class Side { Base, Ours, Theirs };

// Where a line of the result came from.
struct Origin
{
    Side side;
    qsizetype index;
};

template <typename Line> class Merger
{
public:
    using Lines = QList<Line>;

    Merger(const Lines &base, const Lines &ours, const Lines &theirs)
        : m_base(base)
        , m_ours(ours)
        , m_theirs(theirs)
    {
    }

    BasicLineMerge<Line> merge()
    {
        const std::vector<Chunk<Line>> baseChunks = chunks(m_base);
        m_ourHunks = changes(baseChunks, m_ours, true);
        m_theirHunks = changes(baseChunks, m_theirs, false);
        const std::vector<Hunk> &ourHunks = m_ourHunks;
        const std::vector<Hunk> &theirHunks = m_theirHunks;
        std::vector<Hunk> all;
        all.reserve(ourHunks.size() + theirHunks.size());
        std::merge(ourHunks.begin(), ourHunks.end(), theirHunks.begin(), theirHunks.end(),
                   std::back_inserter(all), [](const Hunk &a, const Hunk &b) {
                       return a.start != b.start ? a.start < b.start : a.end < b.end;
                   });

        qsizetype copied = 0; // base lines before this are in the result or replaced
        for (size_t i = 0; i < all.size();) {
            qsizetype start = all[i].start;
            qsizetype end = all[i].end;
            size_t last = i + 1;
            while (last < all.size() && overlaps(start, end, all[last])) {
                start = std::min(start, all[last].start);
                end = std::max(end, all[last].end);
                ++last;
            }
            for (; copied < start; ++copied)
                take(Side::Base, copied);
            resolve({all.begin() + qsizetype(i), all.begin() + qsizetype(last)}, start, end);
            copied = end;
            i = last;
        }
        for (; copied < m_base.size(); ++copied)
            take(Side::Base, copied);
        return std::move(m_result);
    }

    /** Where each line of the result came from. */
    const std::vector<Origin> &origins() const { return m_origins; }
    /** The changes of one side against the base, in their order. */
    const std::vector<Hunk> &hunks(bool ours) const { return ours ? m_ourHunks : m_theirHunks; }

private:
    void take(Side side, qsizetype index)
    {
        const Lines &from = side == Side::Base ? m_base : side == Side::Ours ? m_ours : m_theirs;
        m_result.lines.append(from.at(index));
        m_origins.push_back({side, index});
    }

    // One side's lines for base [start, end), given its hunks there.
    Lines version(const std::vector<Hunk> &group, bool ours, qsizetype start, qsizetype end) const
    {
        const Lines &side = ours ? m_ours : m_theirs;
        Lines lines;
        qsizetype b = start;
        for (const Hunk &h : group) {
            if (h.ours != ours)
                continue;
            for (; b < h.start; ++b)
                lines.push_back(m_base.at(b));
            for (qsizetype s = h.from; s < h.to; ++s)
                lines.push_back(side.at(s));
            b = h.end;
        }
        for (; b < end; ++b)
            lines.push_back(m_base.at(b));
        return lines;
    }

    void resolve(const std::vector<Hunk> &group, qsizetype start, qsizetype end)
    {
        const auto appendSide = [this](const Hunk &h) {
            for (qsizetype s = h.from; s < h.to; ++s)
                take(h.ours ? Side::Ours : Side::Theirs, s);
        };
        const bool both
            = std::any_of(group.begin(), group.end(), [](const Hunk &h) { return h.ours; })
              && std::any_of(group.begin(), group.end(), [](const Hunk &h) { return !h.ours; });
        if (!both) {
            appendSide(group.front()); // one side alone never overlaps itself
            return;
        }
        const bool same = version(group, true, start, end) == version(group, false, start, end);
        // Theirs removed these base lines; ours' version drops them too where the two differ.
        std::vector<bool> removedByTheirs(size_t(end - start), false);
        if (!same) {
            for (const Hunk &h : group) {
                if (!h.ours)
                    std::fill(removedByTheirs.begin() + (h.start - start),
                              removedByTheirs.begin() + (h.end - start), true);
            }
        }
        const qsizetype before = m_result.lines.size();
        QHash<Line, int> oursWrote;
        qsizetype b = start;
        const auto keepBaseUntil = [&](qsizetype until) {
            for (; b < until; ++b) {
                if (!removedByTheirs[size_t(b - start)])
                    take(Side::Base, b);
            }
        };
        for (const Hunk &h : group) {
            if (!h.ours)
                continue;
            keepBaseUntil(h.start);
            appendSide(h);
            for (qsizetype s = h.from; s < h.to; ++s)
                ++oursWrote[m_ours.at(s)];
            b = h.end;
        }
        keepBaseUntil(end);
        if (same)
            return;
        for (const Hunk &h : group) {
            if (h.ours)
                continue;
            for (qsizetype s = h.from; s < h.to; ++s) {
                int &already = oursWrote[m_theirs.at(s)];
                if (already > 0)
                    --already;
                else
                    take(Side::Theirs, s);
            }
        }
        ++m_result.conflicts;
        m_result.conflictLines += int(m_result.lines.size() - before);
    }

    const Lines &m_base;
    const Lines &m_ours;
    const Lines &m_theirs;
    BasicLineMerge<Line> m_result;
    std::vector<Origin> m_origins;
    std::vector<Hunk> m_ourHunks;
    std::vector<Hunk> m_theirHunks;
};

// A version's lines with their done marks taken off, and the marks.
template <typename Line> struct Unmarked
{
    explicit Unmarked(const QList<Line> &marked)
        : original(marked)
    {
        lines.reserve(marked.size());
        done.reserve(size_t(marked.size()));
        for (const Line &line : marked) {
            const bool isDone = isDoneItem(line);
            lines.append(isDone ? withDone(line, false) : line);
            done.push_back(isDone);
            any = any || isDone;
        }
    }

    const QList<Line> &original;
    QList<Line> lines;
    std::vector<bool> done;
    bool any = false;
};

// For each base line a side kept as it was (marks aside), the side's line; else -1.
std::vector<qsizetype> keptLines(const std::vector<Hunk> &hunks, qsizetype baseSize)
{
    std::vector<qsizetype> kept(size_t(baseSize), -1);
    qsizetype b = 0;
    qsizetype s = 0;
    for (const Hunk &h : hunks) {
        for (; b < h.start; ++b, ++s)
            kept[size_t(b)] = s;
        b = h.end;
        s = h.to;
    }
    for (; b < baseSize; ++b, ++s)
        kept[size_t(b)] = s;
    return kept;
}

// For each line of a side, the base line it stands for: the one it kept, or the one it took
// the place of where a change replaced as many lines as it wrote (an edited item); else -1.
std::vector<qsizetype> baseLines(const std::vector<Hunk> &hunks, qsizetype baseSize,
                                 qsizetype sideSize)
{
    std::vector<qsizetype> base(size_t(sideSize), -1);
    const std::vector<qsizetype> kept = keptLines(hunks, baseSize);
    for (qsizetype b = 0; b < baseSize; ++b) {
        if (kept[size_t(b)] >= 0)
            base[size_t(kept[size_t(b)])] = b;
    }
    for (const Hunk &h : hunks) {
        if (h.end - h.start == h.to - h.from) {
            for (qsizetype k = 0; k < h.to - h.from; ++k)
                base[size_t(h.from + k)] = h.start + k;
        }
    }
    return base;
}

// A mark is a change of its own: the lines are merged without their marks, then each line of
// the result keeps the mark of the line it came from, unless the other side (or either, for a
// line of the base) ticked or unticked the line it stands for while leaving its text be.
template <typename Line>
BasicLineMerge<Line> mergeMarked(const QList<Line> &base, const QList<Line> &ours,
                                 const QList<Line> &theirs)
{
    const Unmarked<Line> versions[] = {Unmarked(base), Unmarked(ours), Unmarked(theirs)};
    Merger<Line> merger(versions[0].lines, versions[1].lines, versions[2].lines);
    BasicLineMerge<Line> merged = merger.merge();
    const qsizetype baseSize = base.size();
    const std::vector<qsizetype> kept[]
        = {{}, keptLines(merger.hunks(true), baseSize), keptLines(merger.hunks(false), baseSize)};
    const std::vector<qsizetype> standsFor[]
        = {{},
           baseLines(merger.hunks(true), baseSize, ours.size()),
           baseLines(merger.hunks(false), baseSize, theirs.size())};
    const std::vector<bool> &baseDone = versions[0].done;
    for (qsizetype i = 0; i < merged.lines.size(); ++i) {
        const Origin origin = merger.origins()[size_t(i)];
        const int side = int(origin.side);
        const Unmarked<Line> &from = versions[side];
        const bool own = from.done[size_t(origin.index)];
        bool done = own;
        const qsizetype b = side == 0 ? origin.index : standsFor[side][size_t(origin.index)];
        for (int other = 1; b >= 0 && other <= 2; ++other) {
            if (other == side)
                continue;
            const qsizetype line = kept[other][size_t(b)];
            if (line >= 0 && versions[other].done[size_t(line)] != baseDone[size_t(b)]
                && own == baseDone[size_t(b)])
                done = versions[other].done[size_t(line)];
        }
        const Line &original = from.original.at(origin.index);
        merged.lines[i] = done == own ? original : withDone(original, done);
    }
    return merged;
}

template <typename Line>
BasicLineMerge<Line> mergeAny(const QList<Line> &base, const QList<Line> &ours,
                              const QList<Line> &theirs)
{
    // The common cases of an outside change: one side left the base as it was.
    if (ours == base || ours == theirs)
        return {theirs, 0, 0};
    if (theirs == base)
        return {ours, 0, 0};
    const auto marked = [](const QList<Line> &lines) {
        return std::any_of(lines.cbegin(), lines.cend(),
                           [](const Line &line) { return isDoneItem(line); });
    };
    if (marked(base) || marked(ours) || marked(theirs))
        return mergeMarked(base, ours, theirs);
    return Merger<Line>(base, ours, theirs).merge();
}

template <typename Line>
QList<LineChange> changesAny(const QList<Line> &before, const QList<Line> &after)
{
    QList<LineChange> found;
    LineChange change;
    bool open = false;
    diffLines(chunks(before), chunks(after), [&](Step step, qsizetype lines) {
        if (step == Step::Common) {
            if (open)
                found.append(change);
            open = false;
            change = {change.first + change.removed + lines, 0,
                      change.from + change.inserted + lines, 0};
            return;
        }
        open = true;
        (step == Step::Removed ? change.removed : change.inserted) += lines;
    });
    if (open)
        found.append(change);
    return found;
}

} // namespace

LineMerge mergeLines(const QStringList &base, const QStringList &ours, const QStringList &theirs)
{
    return mergeAny(base, ours, theirs);
}

Utf8LineMerge mergeLines(const QByteArrayList &base, const QByteArrayList &ours,
                         const QByteArrayList &theirs)
{
    return mergeAny(base, ours, theirs);
}

QList<LineChange> lineChanges(const QStringList &before, const QStringList &after)
{
    return changesAny(before, after);
}

QList<LineChange> lineChanges(const QByteArrayList &before, const QByteArrayList &after)
{
    return changesAny(before, after);
}

QList<FollowedLine> followLines(const QStringList &before, const QStringList &after)
{
    return followLines(lineChanges(before, after), before.size(), after.size());
}

QList<FollowedLine> followLines(const QList<LineChange> &changes, qsizetype beforeSize,
                                qsizetype afterSize)
{
    QList<FollowedLine> followed;
    followed.reserve(beforeSize);
    qsizetype at = 0;   // in before
    qsizetype into = 0; // in after
    for (const LineChange &change : changes) {
        for (; at < change.first; ++at, ++into)
            followed.append({into, true});
        for (; at < change.first + change.removed; ++at)
            followed.append({change.from, false});
        into = change.from + change.inserted;
    }
    for (; at < beforeSize; ++at, ++into)
        followed.append({into, true});
    // Past the end of a list that lost its last lines: its new end.
    const qsizetype last = std::max<qsizetype>(afterSize - 1, 0);
    for (FollowedLine &line : followed)
        line.line = std::min(line.line, last);
    return followed;
}

QStringList addMissingLines(const QStringList &list, const QStringList &copy)
{
    // Lines are compared without their done marks: an item the list holds, ticked or not, is
    // not missing however the copy marks it.
    const QStringList listLines = Unmarked<QString>(list).lines;
    const QStringList copyLines = Unmarked<QString>(copy).lines;
    // A line the list holds elsewhere (moved, say) is not missing: only the copies beyond the
    // list's own count are.
    QHash<QString, int> missing;
    for (const QString &line : copyLines)
        ++missing[line];
    for (const QString &line : listLines)
        --missing[line];

    QStringList merged;
    merged.reserve(list.size());
    qsizetype l = 0;
    qsizetype c = 0;
    diffLines(chunks(listLines), chunks(copyLines), [&](Step step, qsizetype lines) {
        if (step != Step::Added) {
            merged.append(list.mid(l, lines));
            l += lines;
            if (step == Step::Common)
                c += lines;
            return;
        }
        for (; lines > 0; --lines, ++c) {
            int &left = missing[copyLines.at(c)];
            if (left > 0) {
                --left;
                merged.append(copy.at(c));
            }
        }
    });
    return merged;
}

} // namespace lists
