#include "lists/conflictcopies.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QTime>

namespace lists {

namespace {

bool isDate(QStringView year, QStringView month, QStringView day)
{
    return QDate(year.toInt(), month.toInt(), day.toInt()).isValid();
}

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
    static const QRegularExpression dropbox(
        QStringLiteral(R"(^(.+) \((\S.*) conflicted copy (\d{4})-(\d{2})-(\d{2})\)(\.mv3)$)"),
        QRegularExpression::CaseInsensitiveOption);

    if (const QRegularExpressionMatch m = syncthing.match(fileName); m.hasMatch()) {
        // The letters of the device block are upper case only, the word "sync-conflict" lower.
        const QStringView device = QStringView(fileName).sliced(m.capturedEnd(5) + 1, 7);
        if (fileName.sliced(m.capturedEnd(1), 15) == u".sync-conflict-"
            && device.toString().toUpper() == device
            && isDate(m.capturedView(2), m.capturedView(3), m.capturedView(4))
            && isTime(m.capturedView(5))) {
            return ConflictCopy{ConflictCopy::Syncthing, m.captured(1) + m.captured(6)};
        }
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
    if (text.isEmpty())
        return {};
    if (text.contains(QLatin1String("\r\n")))
        return text.split(QStringLiteral("\r\n"));
    return text.split(QLatin1Char('\n'));
}

namespace {

// Lines of the list the merge no longer holds, each counted as often as it went.
int linesRemoved(const QStringList &list, const QStringList &merged)
{
    QHash<QString, int> left;
    for (const QString &line : merged)
        ++left[line];
    int removed = 0;
    for (const QString &line : list) {
        auto found = left.find(line);
        if (found == left.end() || found.value() == 0)
            ++removed;
        else
            --found.value();
    }
    return removed;
}

} // namespace

std::optional<LineMerge> mergeConflictCopy(const QList<QStringList> &versions,
                                           const QStringList &list, const QStringList &copy)
{
    if (list == copy)
        return LineMerge{list, 0, 0};
    std::optional<LineMerge> best;
    for (const QStringList &base : versions) {
        if (base == list || base == copy)
            continue;
        LineMerge merged = mergeLines(base, list, copy);
        if (merged.conflicts == 0)
            return merged;
        if (!best || merged.conflictLines < best->conflictLines)
            best = std::move(merged);
    }
    return best;
}

bool copyTooLarge(qint64 copyBytes, qint64 listBytes)
{
    // A list edited elsewhere grows by what one types; room for a page of items beside it.
    constexpr qint64 typedRoom = 64 * 1024;
    constexpr qint64 times = 4;
    return copyBytes > times * listBytes + typedRoom;
}

CopyMerge judgeConflictCopy(const QList<QStringList> &versions, const QStringList &list,
                            const QStringList &copy, qint64 listBytes, qint64 copyBytes,
                            bool ownedAlike)
{
    if (!ownedAlike)
        return {CopyVerdict::NotOurs, std::nullopt};
    if (copyTooLarge(copyBytes, listBytes))
        return {CopyVerdict::TooLarge, std::nullopt};
    std::optional<LineMerge> merged = mergeConflictCopy(versions, list, copy);
    if (!merged)
        return {CopyVerdict::NoBase, std::nullopt};
    const int removed = linesRemoved(list, merged->lines);
    if (removed > list.size() - removed)
        return {CopyVerdict::RemovesMost, std::nullopt};
    return {CopyVerdict::Merge, std::move(merged)};
}

} // namespace lists
