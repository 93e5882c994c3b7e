#pragma once

#include <QAction>

class QListWidget;

/** "Lists folder…" on the catalogue's menu, its text in the language in place. */
class ListsFolderAction : public QAction
{
    Q_OBJECT

public:
    explicit ListsFolderAction(QListWidget *catalogue);
    void retranslate();
};
