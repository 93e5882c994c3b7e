#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
namespace lists {
class CurrentList;
enum class NameCheck;
} // namespace lists
namespace platform {
class Dialogs;
}

/**
 * New List and Delete, as the user goes through them: the questions, the name rules' answers
 * and the file made or moved to the trash. Showing the outcome is the window's.
 */
class ListFlows
{
public:
    ListFlows(platform::Dialogs &dialogs, lists::CurrentList &list, QWidget *dialogParent);

    struct Made
    {
        enum Status { Cancelled, Created, Failed } status = Cancelled;
        QString fileName;
    };
    /**
     * Asks for a name until one is taken or the user gives up; `leaveShown` runs before the
     * file is made, and stops the flow when it returns false.
     */
    Made newList(const QStringList &entries, const std::function<bool()> &leaveShown);

    /**
     * Asks, then moves the list's file to the trash (or the program's backup folder); true
     * once the list is gone. Never deleted for good. `keepShown` runs between, so that what
     * goes to the trash is what the window showed; it stops the flow when it returns false.
     */
    bool deleteList(const QString &fileName, const std::function<bool()> &keepShown);

    struct Renamed
    {
        enum Status { Cancelled, Done, Failed } status = Cancelled;
        QString fileName; // the list's file after the flow
    };
    /**
     * Asks for the list's new name until one is taken or the user gives up, with New List's
     * rules and messages; `leaveShown` runs first (it writes the list), and stops the flow when
     * it returns false. The default list keeps its name (the window says why).
     */
    Renamed renameList(const QString &fileName, const std::function<bool()> &leaveShown);

    /** Why the default list is not renamed, in the language shown. */
    static QString defaultKeepsItsName();
    /** The caption of the catalogue's Rename action, in the language shown. */
    static QString renameActionText();

private:
    /** Why a name typed for a list is refused, in a box, by New List's rules. */
    void tellRefused(lists::NameCheck check);

    platform::Dialogs &m_dialogs;
    lists::CurrentList &m_list;
    QWidget *m_dialogParent;
    QString m_lastAnswer; // offered again at the next New List
};
