#include "lists/listsort.h"

#include "lists/donemark.h"
#include "lists/findtext.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace lists {

ItemSortKey sortKeyOf(const QString &itemLine)
{
    const bool done = isDoneItem(itemLine);
    const qsizetype textStart = itemPrefix.size() + (done ? doneMark.size() : 0);
    return {done, TextFinder::fold(QStringView(itemLine).sliced(textStart))};
}

QStringList sortedLines(const QStringList &lines)
{
    QStringList sorted;
    sorted.reserve(lines.size());
    std::vector<std::pair<ItemSortKey, qsizetype>> items;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isItem(lines.at(i)))
            items.emplace_back(sortKeyOf(lines.at(i)), i);
        else
            sorted.append(lines.at(i));
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &item : items)
        sorted.append(lines.at(item.second));
    return sorted;
}

} // namespace lists
