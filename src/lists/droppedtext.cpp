/*
 * Makes item texts of dropped text line by line; the prefix comes off first, so a bare "#  "
 * counts as blank and the prefix adds nothing to the length checked.
 */
#include "lists/droppedtext.h"

#include "lists/appenditem.h"
#include "lists/undohistory.h"

namespace lists {

DroppedItems droppedItems(QStringView text)
{
    DroppedItems dropped;
    const QString itemPrefix = QStringLiteral("#  ");
    for (QString line : stretchOf(text)) {
        if (line.startsWith(itemPrefix))
            line.remove(0, itemPrefix.size());
        if (line.trimmed().isEmpty())
            continue;
        if (line.size() > longestItem)
            ++dropped.tooLong;
        else
            dropped.items.append(line);
    }
    return dropped;
}

} // namespace lists
