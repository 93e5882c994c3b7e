/*
 * Appends one item to a list file after checking the item's length, whether the file may be
 * written and how full the list is. Each refusal returns before beforeWrite is called or the file
 * is touched.
 */
#include "lists/appenditem.h"

#include "lists/listmove.h"

namespace lists {

AppendResult appendItem(const QString &path, const QString &item,
                        const std::function<void(const QString &before)> &beforeWrite)
{
    AppendResult result;
    if (item.size() > longestItem) {
        result.status = AppendResult::TooLong;
        return result;
    }
    const ListFile file = readListFile(path);
    if (file.unwritable != Unwritable::No) {
        result.write = shownOnlyRefusal();
        // The status is left at its default, Failed.
        result.unwritable = file.unwritable;
        return result;
    }
    result.before = recoveredText(file.lines).text;
    // Counted as the window counts the list it loads, before the item goes in.
    if (loadedText(file.lines).text.size() > fullList) {
        result.status = AppendResult::ListFull;
        return result;
    }
    // Called before the outcome is known, so it has run even when the write then fails.
    if (beforeWrite)
        beforeWrite(result.before);
    result.write = appendLines(path, file, {QStringLiteral("#  ") + item});
    result.status = result.write.ok ? AppendResult::Added : AppendResult::Failed;
    return result;
}

} // namespace lists
