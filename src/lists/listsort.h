#pragma once

#include <QString>
#include <QStringList>

#include <tuple>

namespace lists {

/**
 * What an item line sorts by: its text after "#  ", compared as Find compares it (letter case
 * and accents ignored). Another rank that goes before the text, as done items last, is one
 * more member here and in the tie below.
 */
struct ItemSortKey
{
    QString text; // folded

    friend bool operator<(const ItemSortKey &a, const ItemSortKey &b)
    {
        return std::tie(a.text) < std::tie(b.text);
    }
};

/** Whether a line of a list is an item, one that begins with "#  ". */
bool isItemLine(const QString &line);
/** The key of an item line. */
ItemSortKey sortKeyOf(const QString &itemLine);

/**
 * The lines sorted A to Z: the lines that are no items first, in their order, then the items
 * by their keys, items of equal keys in their order.
 */
QStringList sortedLines(const QStringList &lines);

} // namespace lists
