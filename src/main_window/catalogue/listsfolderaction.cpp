#include "main_window/catalogue/listsfolderaction.h"

#include "main_window/shownlist/sharedfolder.h"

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
    setText(SharedFolder::folderActionText());
}
