#pragma once

#include "lists/listname.h"

#include <QString>

namespace lists {

/** How a list file is renamed; the fallback is chosen by itself, and forced only by tests. */
enum class RenameWay {
    /** renameat2() with RENAME_NOREPLACE, or link and unlink where the file system lacks it. */
    Automatic,
    /** link() then unlink(): atomic and never over another file, on file systems with links. */
    LinkAndUnlink,
};

struct RenameResult
{
    enum Status {
        Renamed,
        /** The new name is the list's own: nothing was done. */
        Unchanged,
        /** The default list keeps its name. */
        DefaultList,
        /** New List's rules: a blank answer (a cancel), a name it refuses, a name in use. */
        TooShort,
        InvalidName,
        SameName,
        /** The system refused; `error` holds its reason. */
        Failed,
    };
    Status status = Failed;
    /** The list's file name after the call: the new one once renamed, else the old. */
    QString fileName;
    QString error;
    /** Why New List's rules refused the name, for the window to say; Accepted otherwise. */
    NameCheck refusal = NameCheck::Accepted;
};

/**
 * Renames the list file `fileName` (as the folder spells it) of `folder` to the list name
 * `newName`, under New List's rules: refused where any other entry of the folder has the new
 * file name in any letter case, where a sync tool would take the name for its own, and for
 * the default list. The file keeps its extension as spelt; it is never put over another file,
 * not even one that appears meanwhile, and a crash leaves it under one of its two names.
 */
RenameResult renameList(const QString &folder, const QString &fileName, const QString &newName,
                        RenameWay way = RenameWay::Automatic);

/** Renames `from` to `to` in `folder` without replacing an entry there: 0, or the errno. */
int renameWithoutReplacing(const QString &folder, const QString &from, const QString &to,
                           RenameWay way = RenameWay::Automatic);

} // namespace lists
