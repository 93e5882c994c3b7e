/*
 * Settles what happens to the shown list when another program changes or removes its file, and
 * works out the merged text where both sides changed it. The methods keep no state between calls:
 * the caller holds the change list, which takeNewest extends and a merge reads in order. Each
 * merge is three-way by lines, and its result becomes our side for the next change. UTF-8 lists
 * take a path on raw bytes, the others are decoded first, with whyApart able to stop them before a
 * version is merged.
 */
#include "lists/outsidechanges.h"

#include "lists/conflictcopies.h"
#include "lists/linemerge.h"
#include "lists/listmodel.h"
#include "lists/syncnames.h"

#include <QHash>

#include <algorithm>

namespace lists {

namespace {

const QString crLf = QStringLiteral("\r\n");

} // namespace

// The whole texts are compared, so edits that were undone back to the text last read count as no
// changes and lead to a reload.
OutsideChanges::OnChange OutsideChanges::onChange(const ShownState &window)
{
    if (window.busy)
        return OnChange::Wait;
    return window.read == window.shown ? OnChange::Reload : OnChange::Merge;
}

OutsideChanges::OnGone OutsideChanges::onGone(const ShownState &window, bool renamed,
                                              bool isDefaultList)
{
    if (window.busy)
        return OnGone::Wait;
    // A version still to be kept apart is written over by nothing, a rename's text included.
    if (renamed && !window.unkeptApart)
        return OnGone::FollowRename;
    // A version still waiting to be kept apart forces the write even where the two texts are
    // equal, and for the default list too.
    if (window.read != window.shown || window.unkeptApart)
        return OnGone::WriteBack;
    return isDefaultList ? OnGone::ReadAgain : OnGone::Leave;
}

void OutsideChanges::takeNewest(OutsideChangeList &changes, const QByteArray &known,
                                const QByteArray &now)
{
    // Suppose the window read A and another program writes B, then C: {A, B} becomes {A, C}. If
    // the window writes D in between, C no longer shares its base and {D, C} is added behind {A,
    // B}.
    const auto from = std::find_if(changes.begin(), changes.end(),
                                   [&](const OutsideChange &c) { return c.base == known; });
    if (from != changes.end())
        from->theirs = now;
    else
        changes.append({known, now});
}

OutsideChanges::Apart OutsideChanges::whyApart(const ListFile &theirs, const QByteArray &bytes,
                                               Encoding encoding)
{
    // Asked before the general test, which would otherwise report the NUL case as an encoding
    // change.
    if (theirs.unwritable == Unwritable::HoldsNul)
        return Apart::HoldsNul;
    if (theirs.unwritable != Unwritable::No)
        return Apart::Encoding;
    if (theirs.encoding == encoding)
        return Apart::No;
    // Told apart only by characters no longer there (a Windows-1252 list now all ASCII).
    const std::optional<QByteArray> again = encode(decode(bytes).text, encoding);
    // The encodings count as compatible only if the round trip gives the very same bytes; text
    // that merely looks alike is not enough.
    return again && *again == bytes ? Apart::No : Apart::Encoding;
}

bool OutsideChanges::mergesAsUtf8(const QString &ours, const OutsideChangeList &changes,
                                  Encoding encoding)
{
    const auto utf8
        = [](const QByteArray &bytes) { return eightBitEncoding(bytes) == Encoding::Utf8; };
    // A lone surrogate has no UTF-8 form, so text holding one would come back from toUtf8()
    // altered.
    return encoding == Encoding::Utf8 && ours.isValidUtf16()
           && std::all_of(changes.begin(), changes.end(), [&](const OutsideChange &change) {
                  return utf8(change.base) && utf8(change.theirs);
              });
}

OutsideChanges::Utf8Merge
OutsideChanges::mergeUtf8(const QByteArray &ours, const OutsideChangeList &changes, LineEnd lineEnd)
{
    Utf8Merge result{ours, 0, 0, lineEnd};
    for (const OutsideChange &change : changes) {
        // Made before the text it views into is replaced; with room for the file's last end.
        const Utf8LineMerge merged
            = mergeLines(utf8FileLineViews(change.base), utf8TextLineViews(result.text),
                         utf8FileLineViews(change.theirs));
        result.text = joinedByCrLf(merged.lines, 2);
        result.overlaps += merged.conflicts;
        result.lineEnd = parseListFile(change.theirs, ReadAs::Bytes).lineEnd;
        ++result.taken;
    }
    return result;
}

// With changes {A, B} and {C, D}, our text is first merged with B over A, and that result with D
// over C. The order matters, since each base belongs to its own change.
OutsideChanges::Merge OutsideChanges::merge(const QString &ours, const OutsideChangeList &changes,
                                            Encoding encoding, LineEnd lineEnd)
{
    Merge result;
    if (mergesAsUtf8(ours, changes, encoding)) {
        const Utf8Merge merged = mergeUtf8(ours.toUtf8(), changes, lineEnd);
        result.taken = merged.taken;
        result.text = decodeUtf8(merged.text);
        result.overlaps = merged.overlaps;
        result.lineEnd = merged.lineEnd;
        return result;
    }
    result.text = ours;
    result.lineEnd = lineEnd;
    for (const OutsideChange &change : changes) {
        const ListFile file = parseListFile(change.theirs, ReadAs::Text);
        result.apart = whyApart(file, change.theirs, encoding);
        if (result.apart != Apart::No) {
            // The result keeps what was merged so far, and taken is the index of the refused
            // change. If the second of three is refused, taken is 1, the text holds the first
            // merge and the third is not looked at.
            result.keptApart = change.theirs;
            return result;
        }
        const ListFile base = parseListFile(change.base, ReadAs::Text);
        const LineMerge merged
            = mergeLines(lineViewsOf(base), lineViews(result.text), lineViewsOf(file));
        result.text = merged.lines.join(crLf);
        result.overlaps += merged.conflicts;
        result.lineEnd = file.lineEnd;
        ++result.taken;
    }
    return result;
}

OutsideChanges::Merge OutsideChanges::mergeIntoFile(const ListFile &file,
                                                    const OutsideChangeList &changes)
{
    // Here apart stays No and every change is taken, so taken ends as the size of the change list.
    Merge result;
    QStringList lines = file.lines;
    result.lineEnd = file.lineEnd;
    for (const OutsideChange &change : changes) {
        const ListFile theirs = parseListFile(change.theirs);
        const LineMerge merged = mergeLines(parseListFile(change.base).lines, lines, theirs.lines);
        lines = merged.lines;
        result.overlaps += merged.conflicts;
        result.lineEnd = theirs.lineEnd;
        ++result.taken;
    }
    result.text = lines.join(crLf);
    return result;
}

bool OutsideChanges::followsFrom(const QByteArray &known, const QByteArray &changed)
{
    const QStringList before = parseListFile(known).lines;
    QHash<QString, int> left;
    for (const QString &line : parseListFile(changed).lines)
        ++left[line];
    qsizetype kept = 0;
    for (const QString &line : before) {
        // Each match uses up one copy of the line. From a, a, b to a, b, c two of three lines are
        // kept, and 4 > 3 holds; two kept of four is exactly half and fails.
        if (int &count = left[line]; count > 0) {
            --count;
            ++kept;
        }
    }
    return kept > 0 && 2 * kept > before.size();
}

std::optional<QString> OutsideChanges::renamedTo(const QByteArray &known,
                                                 const QList<NamedBytes> &cameSince)
{
    // An empty list would equal every other empty file, so a match would prove nothing.
    if (known.isEmpty())
        return std::nullopt;
    // The only list that matches; an empty name for two, a copy.
    const auto only = [&](const auto &matches) -> std::optional<QString> {
        std::optional<QString> found;
        for (const auto &[name, bytes] : cameSince) {
            if (!matches(name, bytes))
                continue;
            if (found)
                return QString();
            found = name;
        }
        return found;
    };
    std::optional<QString> found
        = only([&](const QString &, const QByteArray &bytes) { return bytes == known; });
    // Changed on its way: never a copy a sync tool or the program itself made beside a list.
    if (!found) {
        // Names are tested first, which spares parsing the copies. The exact search above has no
        // such test, so a file with identical bytes is accepted under any name.
        found = only([&](const QString &name, const QByteArray &bytes) {
            return !conflictCopyOf(name) && !isKeptVersion(name) && followsFrom(known, bytes);
        });
    }
    // Two exact matches leave an empty name rather than no value, so the looser search was skipped
    // and the answer is still none.
    if (found && found->isEmpty())
        return std::nullopt;
    return found;
}

} // namespace lists
