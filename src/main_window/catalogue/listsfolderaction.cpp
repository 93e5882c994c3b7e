/*
 * Adds itself to the catalogue's actions and has the catalogue show those as its context menu; the
 * catalogue, as parent, owns it.
 */
#include "main_window/catalogue/listsfolderaction.h"

#include "main_window/catalogue/folderchooser.h"

#include <QListWidget>

ListsFolderAction::ListsFolderAction(QListWidget *catalogue)
    : QAction(catalogue)
{
    setObjectName(QStringLiteral("ListsFolder"));
    catalogue->addAction(this);
    catalogue->setContextMenuPolicy(Qt::ActionsContextMenu);
    retranslate();
}

void ListsFolderAction::retranslate()
{
    setText(FolderChooser::actionText());
}
