#include "main_window/shownlist/recoveryoffer.h"

#include "lists/currentlist.h"
#include "lists/listname.h"
#include "lists/syncnames.h"
#include "main_window/shownlist/recoverykeeper.h"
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

RecoveryOffer::Outcome RecoveryOffer::ask()
{
    Outcome outcome;
    for (const lists::RecoveryCopy &copy : m_keeper.store().pending()) {
        const QString fileName = QFileInfo(copy.listPath).fileName();
        // A copy of another folder's list waits for a run on that folder.
        if (copy.listPath != QFileInfo(m_list.pathOf(fileName)).absoluteFilePath())
            continue;
        const lists::RecoveryOffer offer = lists::offerFor(copy);
        if (offer == lists::RecoveryOffer::Drop) {
            m_keeper.drop(copy.listPath); // written after all
            continue;
        }
        if (offer != lists::RecoveryOffer::Restore) {
            outcome.listsAdded = keepAside(copy, offer) || outcome.listsAdded;
            continue;
        }
        if (outcome.restore)
            continue;
        //: pt_BR: O Molvane terminou da última vez sem gravar a lista "%1". Uma cópia de
        //: recuperação guardou as alterações.\nRestaurá-las?
        const QString question
            = QCoreApplication::translate("RecoveryOffer", "Molvane ended last time without saving "
                                                           "the list \"%1\". A recovery copy kept "
                                                           "the changes.\nRestore them?")
                  .arg(fileName);
        if (m_dialogs.message(m_dialogParent, question, Dialogs::Style::YesNoExclamation, {},
                              Dialogs::Answer::Yes)
            != Dialogs::Answer::Yes) {
            m_keeper.drop(copy.listPath);
            continue;
        }
        outcome.restore = Accepted{fileName, copy.text};
    }
    return outcome;
}

bool RecoveryOffer::keepAside(const lists::RecoveryCopy &copy, lists::RecoveryOffer offer)
{
    const QFileInfo list(copy.listPath);
    const QString fileName = list.fileName();
    const QString aside
        = lists::recoveredVersionName(lists::nameOfFile(fileName), copy.saved, list.path());
    QString question;
    if (offer == lists::RecoveryOffer::AsideDeleted) {
        //: pt_BR: A lista "%1" foi excluída enquanto o Molvane estava fechado, mas uma cópia de
        //: recuperação guardou alterações dela que nunca foram gravadas.\nGuardá-las como a
        //: lista "%2"?
        question = QCoreApplication::translate(
                       "RecoveryOffer",
                       "The list \"%1\" was deleted while Molvane was closed, but a recovery copy "
                       "kept changes to it that were never saved.\nKeep them as the list \"%2\"?")
                       .arg(fileName, aside);
    } else {
        //: pt_BR: O Molvane terminou da última vez sem gravar a lista "%1", e o arquivo dela
        //: não está mais como o Molvane o leu: outro programa pode tê-lo alterado. A lista
        //: fica como está.\nGuardar as alterações não gravadas como a lista "%2"?
        question = QCoreApplication::translate(
                       "RecoveryOffer",
                       "Molvane ended last time without saving the list \"%1\", and its file is "
                       "no longer as Molvane read it: another program may have changed it. The "
                       "list stays as it is.\nKeep the unsaved changes as the list \"%2\"?")
                       .arg(fileName, aside);
    }
    if (m_dialogs.message(m_dialogParent, question, Dialogs::Style::YesNoExclamation, {},
                          Dialogs::Answer::Yes)
        != Dialogs::Answer::Yes) {
        m_keeper.drop(copy.listPath);
        return false;
    }
    const lists::KeptRecovery kept = lists::keepRecoveredCopy(copy);
    if (!kept.ok) {
        //: pt_BR: As alterações não gravadas da lista "%1" não puderam ser guardadas como uma
        //: lista própria: %2.\nA cópia de recuperação fica para a próxima vez.
        m_dialogs.message(m_dialogParent,
                          QCoreApplication::translate(
                              "RecoveryOffer",
                              "The unsaved changes of the list \"%1\" could not be kept as a "
                              "list of their own: %2.\nThe recovery copy stays for the next start.")
                              .arg(fileName, kept.error),
                          Dialogs::Style::Error);
        return false;
    }
    m_keeper.drop(copy.listPath);
    return true;
}
