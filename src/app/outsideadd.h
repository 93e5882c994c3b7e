#pragma once

#include "app/singleinstance.h"
#include "app/windowbus.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace outside {

/** The list file a list name stands for in the folder; the default list for an empty name. */
std::optional<QString> listFileOf(const QString &folder, const QString &listName);

/** "no list NAME", as said when nothing in the folder has that name. */
QString noListMessage(const QString &listName);

struct AddOutcome
{
    int exitCode = 0; // 0 added, 1 refused, 2 no such list
    QString message;  // why, when not added
};

/**
 * Adds the items, in order, to the list of that name in the folder: through the window of the
 * copy that runs on the folder, over the session bus (reached only then), or, with none, by
 * appending to the file while holding the folder's single-copy guard. Waits for other writers
 * of the folder (another `--add`, a window still starting) for a few seconds at most.
 */
AddOutcome addItems(const QString &folder, const QString &listName, const QStringList &items,
                    const platform::ReachWindowBus &reachBus);

/**
 * A window's answer for an item to a list it does not show: appended to the file, written
 * safely, where the folder watcher follows it as any change. A full list is refused with
 * fullMessage, in the window's language.
 */
platform::OutsideAdd appendToUnshownList(const QString &path, const QString &item,
                                         const QString &fullMessage);

/** The list name as a chooser shows it: the default list under its entry. */
QStringList listNames(const QString &folder);

} // namespace outside
