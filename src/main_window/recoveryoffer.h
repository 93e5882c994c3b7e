#pragma once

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
 * At start: offers back what the last run left unwritten. Each recovery copy of a list of
 * this folder is offered in turn; one refused is dropped, one the file already holds is
 * dropped unasked, and the first one accepted is the one to restore (any other waits for the
 * next start, as one list is shown at a time).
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
    std::optional<Accepted> ask();

private:
    platform::Dialogs &m_dialogs;
    RecoveryKeeper &m_keeper;
    const lists::CurrentList &m_list;
    QWidget *m_dialogParent;
};
