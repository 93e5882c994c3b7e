#pragma once

#include "lists/listfile.h"

#include <QString>

#include <functional>

namespace lists {

/** What appending an item to a list file came to. */
struct AppendResult
{
    enum Status {
        Added,
        TooLong,  // the item is longer than an item may be
        ListFull, // the list holds more than Add takes
        Failed,   // the write was refused; write says why
    } status
        = Failed;
    WriteResult write;
    Unwritable unwritable = Unwritable::No; // Failed: why the file is only ever shown
    QString before; // the list's text before the item, as the window would read it whole
};

/** The longest item, and the list length from which Add refuses, as in the window. */
inline constexpr qsizetype longestItem = 250;
inline constexpr qsizetype fullList = 60000;

/**
 * Appends "#  " and the item as the last line of a list file, by Add's rules, with the safe
 * write: every line already there is kept as it is, as are the file's encoding (where the
 * item fits it), its line ends (LF where it has no CR LF) and its mode. A missing file is
 * made. The caller keeps other writers of the same folder out meanwhile. beforeWrite, where
 * given, is handed the list's text just before the file is replaced.
 */
AppendResult appendItem(const QString &path, const QString &item,
                        const std::function<void(const QString &before)> &beforeWrite = {});

} // namespace lists
