#include "main_window/recoveryoffer.h"

#include "lists/currentlist.h"
#include "lists/listname.h"
#include "main_window/recoverykeeper.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>

using platform::Dialogs;

RecoveryOffer::RecoveryOffer(platform::Dialogs &dialogs, RecoveryKeeper &keeper,
                             const lists::CurrentList &list, QWidget *dialogParent)
    : m_dialogs(dialogs)
    , m_keeper(keeper)
    , m_list(list)
    , m_dialogParent(dialogParent)
{
}

std::optional<RecoveryOffer::Accepted> RecoveryOffer::ask()
{
    for (const lists::RecoveryCopy &copy : m_keeper.store().pending()) {
        const QString fileName = QFileInfo(copy.listPath).fileName();
        // A copy of another folder's list waits for a run on that folder.
        if (copy.listPath != QFileInfo(m_list.pathOf(fileName)).absoluteFilePath())
            continue;
        // A list removed since has nothing to restore into; the copy stays where it is.
        const QFileInfo file(copy.listPath);
        if (!file.exists() && !lists::isDefaultFile(fileName))
            continue;
        lists::CurrentList onDisk(m_list.directory());
        if (onDisk.load(fileName).text == copy.text) {
            m_keeper.drop(copy.listPath); // written after all
            continue;
        }
        //: pt_BR: O Molvane terminou da última vez sem gravar a lista "%1". Uma cópia de
        //: recuperação guardou as alterações.\nRestaurá-las?
        const QString question = QCoreApplication::translate(
                                     "Form1", "Molvane ended last time without saving the list "
                                              "\"%1\". A recovery copy kept the changes.\nRestore "
                                              "them?")
                                     .arg(fileName);
        if (m_dialogs.message(m_dialogParent, question, Dialogs::Style::YesNoExclamation, {},
                              Dialogs::Answer::Yes)
            != Dialogs::Answer::Yes) {
            m_keeper.drop(copy.listPath);
            continue;
        }
        return Accepted{fileName, copy.text};
    }
    return std::nullopt;
}
