#pragma once

#include <QString>
#include <QStringList>

#include <tuple>

namespace lists {

/**
 * What an item line sorts by: done items after open ones, then its text after "#  " (and
 * after the done mark), compared as Find compares it (letter case and accents ignored).
 */
struct ItemSortKey
{
    bool done = false;
    QString text; // folded

    friend bool operator<(const ItemSortKey &a, const ItemSortKey &b)
    {
        return std::tie(a.done, a.text) < std::tie(b.done, b.text);
    }
};

/** The key of an item line. */
ItemSortKey sortKeyOf(const QString &itemLine);

/**
 * The lines sorted A to Z: the lines that are no items first, in their order, then the items
 * by their keys, items of equal keys in their order.
 */
QStringList sortedLines(const QStringList &lines);

} // namespace lists
