#pragma once

#include <QString>

namespace platform {

/** Where a deleted list went. */
struct TrashResult
{
    enum Status {
        Trashed,      // in the desktop trash, where the file manager can restore it
        KeptInBackup, // the trash could not take it: kept in the program's backup folder
        Failed        // still in its folder, untouched
    } status
        = Failed;
    QString location; // the file's new path, unless Failed
    QString error;    // Failed: why; KeptInBackup: why the trash could not take it
};

/**
 * Takes a list file out of its folder without ever deleting it: into the freedesktop trash
 * (the home trash for files on its file system, the file system's own .Trash folder for
 * others), and where that cannot be done into deletedListsDirectory(), keeping an older file
 * of that name there. The list's folder holds no trace of it afterwards.
 */
TrashResult moveListToTrash(const QString &path);

} // namespace platform
