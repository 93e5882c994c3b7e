#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace lists {

/** The items a text dropped on a list makes, by Add's rules, and the lines it refuses. */
struct DroppedItems
{
    QStringList items;     // each a line of the text, without a "#  " it came with
    qsizetype tooLong = 0; // lines longer than an item may be: refused, never cut
};

/**
 * Each line of a text (ending at CR LF, CR or LF) that holds more than blanks is an item;
 * one that already reads as an item ("#  " and its text, from another list) gives its text.
 */
DroppedItems droppedItems(QStringView text);

} // namespace lists
