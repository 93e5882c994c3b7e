#include "lists/listsort.h"

#include "lists/donemark.h"
#include "lists/findtext.h"

#include <algorithm>
#include <vector>

namespace lists {

namespace {

/** What of an item line its key is made of. */
QStringView keyText(QStringView itemLine, bool done)
{
    return itemLine.sliced(itemPrefix.size() + (done ? doneMark.size() : 0));
}

} // namespace

ItemSortKey sortKeyOf(const QString &itemLine)
{
    const bool done = isDoneItem(itemLine);
    return {done, TextFinder::fold(keyText(itemLine, done))};
}

QStringList sortedLines(const QStringList &lines)
{
    // Each key is folded once, all of them into one text, and the items are sorted as places
    // in it: nothing is folded or copied again for each comparison.
    struct Item
    {
        qsizetype line;
        qsizetype keyAt;
        qsizetype keyLength;
        bool done;
    };
    qsizetype length = 0;
    for (const QString &line : lines)
        length += line.size();
    QString keys;
    keys.reserve(length);
    std::vector<Item> items;
    QStringList sorted;
    sorted.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (!isItem(line)) {
            sorted.append(line);
            continue;
        }
        const bool done = isDoneItem(line);
        const qsizetype keyAt = keys.size();
        TextFinder::appendFolded(keys, keyText(line, done));
        items.push_back({i, keyAt, keys.size() - keyAt, done});
    }
    const auto key
        = [&](const Item &item) { return QStringView(keys).sliced(item.keyAt, item.keyLength); };
    // Items of equal keys keep their order.
    std::sort(items.begin(), items.end(), [&](const Item &a, const Item &b) {
        if (a.done != b.done)
            return b.done;
        if (const int order = key(a).compare(key(b)); order != 0)
            return order < 0;
        return a.line < b.line;
    });
    for (const Item &item : items)
        sorted.append(lines.at(item.line));
    return sorted;
}

} // namespace lists
