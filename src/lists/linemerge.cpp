#include "lists/linemerge.h"

#include <QHash>

#include <dtl/dtl.hpp>

#include <algorithm>
#include <vector>

namespace lists {

namespace {

using Ids = std::vector<int>;

// Each distinct line becomes a number, so the diffs compare integers instead of strings.
class Interner
{
public:
    Ids ids(const QStringList &lines)
    {
        Ids out;
        out.reserve(size_t(lines.size()));
        for (const QString &line : lines) {
            int &id = m_ids[QStringView(line)];
            if (id == 0)
                id = int(m_ids.size());
            out.push_back(id);
        }
        return out;
    }

private:
    QHash<QStringView, int> m_ids;
};

// One side's change: base lines [start, end) replaced by the side's lines [from, to).
struct Hunk
{
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype from = 0;
    qsizetype to = 0;
    bool ours = false;
};

std::vector<Hunk> changes(const Ids &base, const Ids &side, bool ours)
{
    dtl::Diff<int, Ids> diff(base, side);
    diff.compose();
    std::vector<Hunk> hunks;
    qsizetype b = 0;
    qsizetype s = 0;
    bool open = false;
    Hunk hunk;
    const auto openAt = [&] {
        if (!open)
            hunk = Hunk{b, b, s, s, ours};
        open = true;
    };
    for (const auto &step : diff.getSes().getSequence()) {
        switch (step.second.type) {
        case dtl::SES_COMMON:
            if (open)
                hunks.push_back(hunk);
            open = false;
            ++b;
            ++s;
            break;
        case dtl::SES_DELETE:
            openAt();
            hunk.end = ++b;
            break;
        case dtl::SES_ADD:
            openAt();
            hunk.to = ++s;
            break;
        }
    }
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

class Merger
{
public:
    Merger(const QStringList &base, const QStringList &ours, const QStringList &theirs)
        : m_base(base)
        , m_ours(ours)
        , m_theirs(theirs)
    {
        Interner interner;
        m_baseIds = interner.ids(base);
        m_oursIds = interner.ids(ours);
        m_theirsIds = interner.ids(theirs);
    }

    LineMerge merge()
    {
        const std::vector<Hunk> ourHunks = changes(m_baseIds, m_oursIds, true);
        const std::vector<Hunk> theirHunks = changes(m_baseIds, m_theirsIds, false);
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
                m_result.lines.append(m_base.at(copied));
            resolve({all.begin() + qsizetype(i), all.begin() + qsizetype(last)}, start, end);
            copied = end;
            i = last;
        }
        for (; copied < m_base.size(); ++copied)
            m_result.lines.append(m_base.at(copied));
        return std::move(m_result);
    }

private:
    // One side's lines for base [start, end), given its hunks there, as ids.
    Ids version(const std::vector<Hunk> &group, bool ours, qsizetype start, qsizetype end) const
    {
        const Ids &side = ours ? m_oursIds : m_theirsIds;
        Ids lines;
        qsizetype b = start;
        for (const Hunk &h : group) {
            if (h.ours != ours)
                continue;
            for (; b < h.start; ++b)
                lines.push_back(m_baseIds[size_t(b)]);
            for (qsizetype s = h.from; s < h.to; ++s)
                lines.push_back(side[size_t(s)]);
            b = h.end;
        }
        for (; b < end; ++b)
            lines.push_back(m_baseIds[size_t(b)]);
        return lines;
    }

    void resolve(const std::vector<Hunk> &group, qsizetype start, qsizetype end)
    {
        const auto appendSide = [this](const Hunk &h) {
            const QStringList &side = h.ours ? m_ours : m_theirs;
            for (qsizetype s = h.from; s < h.to; ++s)
                m_result.lines.append(side.at(s));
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
        QHash<int, int> oursWrote;
        qsizetype b = start;
        const auto keepBaseUntil = [&](qsizetype until) {
            for (; b < until; ++b) {
                if (!removedByTheirs[size_t(b - start)])
                    m_result.lines.append(m_base.at(b));
            }
        };
        for (const Hunk &h : group) {
            if (!h.ours)
                continue;
            keepBaseUntil(h.start);
            appendSide(h);
            for (qsizetype s = h.from; s < h.to; ++s)
                ++oursWrote[m_oursIds[size_t(s)]];
            b = h.end;
        }
        keepBaseUntil(end);
        if (same)
            return;
        for (const Hunk &h : group) {
            if (h.ours)
                continue;
            for (qsizetype s = h.from; s < h.to; ++s) {
                int &already = oursWrote[m_theirsIds[size_t(s)]];
                if (already > 0)
                    --already;
                else
                    m_result.lines.append(m_theirs.at(s));
            }
        }
        ++m_result.conflicts;
        m_result.conflictLines += int(m_result.lines.size() - before);
    }

    const QStringList &m_base;
    const QStringList &m_ours;
    const QStringList &m_theirs;
    Ids m_baseIds;
    Ids m_oursIds;
    Ids m_theirsIds;
    LineMerge m_result;
};

} // namespace

LineMerge mergeLines(const QStringList &base, const QStringList &ours, const QStringList &theirs)
{
    // The common cases of an outside change: one side left the base as it was.
    if (ours == base || ours == theirs)
        return {theirs, 0, 0};
    if (theirs == base)
        return {ours, 0, 0};
    return Merger(base, ours, theirs).merge();
}

QStringList addMissingLines(const QStringList &list, const QStringList &copy)
{
    Interner interner;
    const Ids listIds = interner.ids(list);
    const Ids copyIds = interner.ids(copy);
    // A line the list holds elsewhere (moved, say) is not missing: only the copies beyond the
    // list's own count are.
    QHash<int, int> missing;
    for (const int id : copyIds)
        ++missing[id];
    for (const int id : listIds)
        --missing[id];

    dtl::Diff<int, Ids> diff(listIds, copyIds, true); // the list's lines first in a change
    diff.compose();
    QStringList merged;
    merged.reserve(list.size());
    qsizetype l = 0;
    qsizetype c = 0;
    for (const auto &step : diff.getSes().getSequence()) {
        switch (step.second.type) {
        case dtl::SES_COMMON:
            merged.append(list.at(l++));
            ++c;
            break;
        case dtl::SES_DELETE:
            merged.append(list.at(l++));
            break;
        case dtl::SES_ADD: {
            int &left = missing[step.first];
            if (left > 0) {
                --left;
                merged.append(copy.at(c));
            }
            ++c;
            break;
        }
        }
    }
    return merged;
}

} // namespace lists
