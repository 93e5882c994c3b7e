#pragma once

#include "platform/platform.h"

#include <QObject>
#include <QString>

class QWidget;
namespace lists {
class CurrentList;
}

/**
 * Choosing another folder for the lists with the folder dialog, refused with a word where it
 * cannot hold lists; and at start, the word about a folder chosen before that cannot be used,
 * or one that cannot hold lists at all.
 */
class FolderChooser : public QObject
{
    Q_OBJECT

public:
    /** `list`: the list shown, whose folder is the one in use. */
    FolderChooser(platform::Platform &platform, const lists::CurrentList &list,
                  QWidget *dialogParent);

    /** The caption of the menu action that chooses the folder, in the language shown. */
    static QString actionText();

    /** Asks the user for another folder; folderChosen() tells of one that can hold lists. */
    void choose();
    /** Says at start why the folder of this run is not the one chosen, or cannot hold lists. */
    void tellIfFolderCannotHoldLists();

signals:
    /** The user chose a folder that can hold lists; the window leaves its list, then uses it. */
    void folderChosen(const QString &folder);

private:
    void tellIfChosenFolderIsUnusable();

    platform::Platform &m_platform;
    const lists::CurrentList &m_list;
    QWidget *m_dialogParent;
};
