/*
 * Recognises sync tools' conflict copies by file name and decides whether one can be merged into
 * its list unasked. judgeConflictCopy() refuses by owner and size first, then looks for the best
 * base among earlier versions and weighs how much of the list the merge would remove. The QString
 * and UTF-8 forms share bestMerge() and verdictOf(), so both follow the same rules. The UTF-8 form
 * works on views, so the text buffers must outlive the lines.
 */
#include "lists/conflictcopies.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QTime>

namespace lists {

namespace {

// The patterns let only digits through, so this refuses days the calendar lacks, such as
// 2023-02-30.
bool isDate(QStringView year, QStringView month, QStringView day)
{
    return QDate(year.toInt(), month.toInt(), day.toInt()).isValid();
}

// Needs all six digits, which the patterns ensure, as the slices are taken unchecked. 235960 is
// refused for its second 60.
bool isTime(QStringView compact)
{
    return QTime(compact.first(2).toInt(), compact.sliced(2, 2).toInt(), compact.sliced(4).toInt())
        .isValid();
}

} // namespace

std::optional<ConflictCopy> conflictCopyOf(const QString &fileName)
{
    // Each pattern names the conflict: most names are told apart without a pattern, and the
    // patterns are compiled only once a name could be one.
    if (!fileName.contains(QLatin1String("conflict"), Qt::CaseInsensitive))
        return std::nullopt;
    // Syncthing's device part is the first block of the device id: seven base32 letters.
    static const QRegularExpression syncthing(
        QStringLiteral(R"(^(.+)\.sync-conflict-(\d{4})(\d{2})(\d{2})-(\d{6})-[A-Z2-7]{7}(\.mv3)$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nextcloud(
        QStringLiteral(R"(^(.+) \(conflicted copy (\d{4})-(\d{2})-(\d{2}) (\d{6})\)(\.mv3)$)"),
        QRegularExpression::CaseInsensitiveOption);
    // The first group is greedy, so the last bracket is the tool's: "a (b) (PC conflicted copy
    // 2024-05-01).mv3" is a copy of "a (b).mv3".
    static const QRegularExpression dropbox(
        QStringLiteral(R"(^(.+) \((\S.*) conflicted copy (\d{4})-(\d{2})-(\d{2})\)(\.mv3)$)"),
        QRegularExpression::CaseInsensitiveOption);

    if (const QRegularExpressionMatch m = syncthing.match(fileName); m.hasMatch()) {
        // The letters of the device block are upper case only, the word "sync-conflict" lower.
        const QStringView device = QStringView(fileName).sliced(m.capturedEnd(5) + 1, 7);
        // The pattern ignores letter case, which lets ".MV3" match, so the case of these two parts
        // has to be compared here.
        if (fileName.sliced(m.capturedEnd(1), 15) == u".sync-conflict-"
            && device.toString().toUpper() == device
            && isDate(m.capturedView(2), m.capturedView(3), m.capturedView(4))
            && isTime(m.capturedView(5))) {
            // "shop.sync-conflict-20240501-101500-ABCDEFG.MV3" gives "shop.MV3".
            return ConflictCopy{ConflictCopy::Syncthing, m.captured(1) + m.captured(6)};
        }
        // The other patterns need not be tried: they want a closing bracket before the extension,
        // where this name has the device block.
        return std::nullopt;
    }
    if (const QRegularExpressionMatch m = nextcloud.match(fileName); m.hasMatch()) {
        if (isDate(m.capturedView(2), m.capturedView(3), m.capturedView(4))
            && isTime(m.capturedView(5)))
            return ConflictCopy{ConflictCopy::Nextcloud, m.captured(1) + m.captured(6)};
        return std::nullopt;
    }
    if (const QRegularExpressionMatch m = dropbox.match(fileName); m.hasMatch()) {
        if (isDate(m.capturedView(3), m.capturedView(4), m.capturedView(5)))
            return ConflictCopy{ConflictCopy::Dropbox, m.captured(1) + m.captured(6)};
    }
    return std::nullopt;
}

QStringList linesOfText(const QString &text)
{
    // Without this, split() would answer one empty line for an empty text.
    if (text.isEmpty())
        return {};
    // One CR LF anywhere makes it the only separator, and a lone LF then stays inside its line.
    if (text.contains(QLatin1String("\r\n")))
        return text.split(QStringLiteral("\r\n"));
    return text.split(QLatin1Char('\n'));
}

Utf8Lines utf8LinesOfText(QByteArray utf8)
{
    Utf8Lines text{std::move(utf8), {}};
    // Taken from the buffer after the move, since the lines become views into text.text; they hold
    // only while that buffer lives unchanged.
    QByteArrayView rest(text.text);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    if (rest.isEmpty())
        return text;
    const QByteArrayView end
        = rest.contains("\r\n") ? QByteArrayView("\r\n") : QByteArrayView("\n");
    for (qsizetype at = 0;;) {
        const qsizetype next = rest.indexOf(end, at);
        // The last line runs to the end of the text. After a final line end it is empty, as
        // split() gives it too.
        const qsizetype stop = next < 0 ? rest.size() : next;
        text.lines.append(QByteArray::fromRawData(rest.data() + at, stop - at));
        if (next < 0)
            return text;
        at = next + end.size();
    }
}

namespace {

// Lines of the list the merge no longer holds, each counted as often as it went.
template <typename Line> int linesRemoved(const QList<Line> &list, const QList<Line> &merged)
{
    // Only counts matter, so a line that merely moved is not removed. With list a, a, b and merge
    // a, c, the first a uses up the one counted, and the second a and b make 2.
    QHash<Line, int> left;
    for (const Line &line : merged)
        ++left[line];
    int removed = 0;
    for (const Line &line : list) {
        auto found = left.find(line);
        if (found == left.end() || found.value() == 0)
            ++removed;
        else
            --found.value();
    }
    return removed;
}

// The merge over the best of the versions `next` gives, the one it was made over kept in `base`.
template <typename Line, typename Version, typename Next, typename LinesOf>
std::optional<BasicLineMerge<Line>> bestMerge(const Next &next, const LinesOf &linesOf,
                                              const QList<Line> &list, const QList<Line> &copy,
                                              Version &base)
{
    // Answered before any version is read; base stays as the caller gave it.
    if (list == copy)
        return BasicLineMerge<Line>{list, 0, 0};
    std::optional<BasicLineMerge<Line>> best;
    while (std::optional<Version> version = next()) {
        const QList<Line> &lines = linesOf(*version);
        if (lines == list || lines == copy)
            continue;
        BasicLineMerge<Line> merged = mergeLines(lines, list, copy);
        if (merged.conflicts == 0) {
            // The merge may hold views into this version's text. Moving it keeps the buffer where
            // it is, so they stay good as long as base does.
            base = *std::move(version);
            return merged;
        }
        // Strictly fewer, so the newer version wins a tie: after counts of 3, 2 and 2 the second
        // is kept.
        if (!best || merged.conflictLines < best->conflictLines) {
            best = std::move(merged);
            base = *std::move(version);
        }
    }
    return best;
}

template <typename Line, typename Merge>
CopyVerdict verdictOf(const std::optional<Merge> &merged, const QList<Line> &list)
{
    if (!merged)
        return CopyVerdict::NoBase;
    const int removed = linesRemoved(list, merged->lines);
    // Exactly half may go: of 10 lines, 5 removed still merges and 6 does not. An empty list
    // passes, as 0 is not more than 0.
    return removed > list.size() - removed ? CopyVerdict::RemovesMost : CopyVerdict::Merge;
}

} // namespace

std::optional<LineMerge> mergeConflictCopy(const QList<QStringList> &versions,
                                           const QStringList &list, const QStringList &copy)
{
    qsizetype next = 0;
    QStringList base;
    return bestMerge(
        [&]() -> std::optional<QStringList> {
            if (next == versions.size())
                return std::nullopt;
            return versions.at(next++);
        },
        [](const QStringList &lines) -> const QStringList & { return lines; }, list, copy, base);
}

bool copyTooLarge(qint64 copyBytes, qint64 listBytes)
{
    // A list edited elsewhere grows by what one types; room for a page of items beside it.
    constexpr qint64 typedRoom = 64 * 1024;
    constexpr qint64 times = 4;
    // For a list of 1000 bytes the limit is 4000 + 65536 = 69536 bytes; a copy of just that size
    // is still taken.
    return copyBytes > times * listBytes + typedRoom;
}

CopyMerge judgeConflictCopy(const QList<QStringList> &versions, const QStringList &list,
                            const QStringList &copy, qint64 listBytes, qint64 copyBytes,
                            bool ownedAlike)
{
    // The owner is judged before the size, so a copy failing both is NotOurs, and neither refusal
    // looks at the versions.
    if (!ownedAlike)
        return {CopyVerdict::NotOurs, std::nullopt};
    if (copyTooLarge(copyBytes, listBytes))
        return {CopyVerdict::TooLarge, std::nullopt};
    std::optional<LineMerge> merged = mergeConflictCopy(versions, list, copy);
    const CopyVerdict verdict = verdictOf(merged, list);
    if (verdict != CopyVerdict::Merge)
        return {verdict, std::nullopt};
    return {verdict, std::move(merged)};
}

Utf8CopyMerge judgeConflictCopy(const NextVersion &versions, const QByteArrayList &list,
                                const QByteArrayList &copy, qint64 listBytes, qint64 copyBytes,
                                bool ownedAlike)
{
    Utf8CopyMerge judged;
    if (!ownedAlike) {
        judged.verdict = CopyVerdict::NotOurs;
        return judged;
    }
    if (copyTooLarge(copyBytes, listBytes)) {
        judged.verdict = CopyVerdict::TooLarge;
        return judged;
    }
    // Fills judged.base along with the merge. Where list and copy are equal the base stays empty
    // and the merge's lines are the caller's own, so the caller's text must outlive them.
    std::optional<Utf8LineMerge> merged = bestMerge(
        versions, [](const Utf8Lines &version) -> const QByteArrayList & { return version.lines; },
        list, copy, judged.base);
    judged.verdict = verdictOf(merged, list);
    // Merge and base leave together, or neither does.
    if (judged.verdict == CopyVerdict::Merge)
        judged.merge = std::move(merged);
    else
        judged.base = {};
    return judged;
}

} // namespace lists
