#pragma once

#include "lists/recoverystore.h"

#include <QString>

#include <optional>

class QWidget;
class RecoveryKeeper;
namespace lists {
class CurrentList;
}
namespace platform {
class Dialogs;
}

/**
 * At start: offers back what the last run left unwritten. A copy the file already holds is
 * dropped unasked, one refused is dropped; a copy whose file is as the copy found it is offered
 * to restore (the first one accepted: one list is shown at a time, any other waits for the next
 * start), and one whose file changed or went since is offered as a list of its own, so the
 * newer file stays as it is.
 */
class RecoveryOffer
{
public:
    RecoveryOffer(platform::Dialogs &dialogs, RecoveryKeeper &keeper,
                  const lists::CurrentList &list, QWidget *dialogParent);

    struct Accepted
    {
        QString fileName;
        QString text;
    };
    struct Outcome
    {
        std::optional<Accepted> restore; // the copy to show in place of its list
        bool listsAdded = false;         // copies kept as lists of their own
    };
    Outcome ask();

private:
    /** Keeps a copy as a list of its own once the user agrees; true when one was made. */
    bool keepAside(const lists::RecoveryCopy &copy, lists::RecoveryOffer offer);

    platform::Dialogs &m_dialogs;
    RecoveryKeeper &m_keeper;
    const lists::CurrentList &m_list;
    QWidget *m_dialogParent;
};
