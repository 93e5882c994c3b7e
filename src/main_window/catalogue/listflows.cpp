/*
 * Runs the dialogs for making, deleting and renaming a list, and hands the outcome back as a small
 * result for the caller to show. New and rename share one pattern: ask, check the name, run the
 * caller's callback, then touch the folder, going back to the question when the name is refused.
 * The callback comes after the user's answer and before any file is made, moved or renamed, so a
 * false from it leaves the files this class handles as they were.
 */
#include "main_window/catalogue/listflows.h"

#include "lists/currentlist.h"
#include "lists/listname.h"
#include "lists/listrename.h"
#include "main_window/language.h"
#include "platform/dialogs.h"
#include "platform/trash.h"

#include <QCoreApplication>
#include <QFileInfo>

using platform::Dialogs;

// Both references are kept, not copied, so the dialogs and the list must outlive this object.
ListFlows::ListFlows(platform::Dialogs &dialogs, lists::CurrentList &list, QWidget *dialogParent)
    : m_dialogs(dialogs)
    , m_list(list)
    , m_dialogParent(dialogParent)
{
}

// The message is also given the longest name that fits in the current folder, worked out anew
// since the folder can change.
void ListFlows::tellRefused(lists::NameCheck check)
{
    m_dialogs.message(
        m_dialogParent,
        language::refusedNameMessage(check, lists::longestNewListName(m_list.directory())),
        Dialogs::Style::Exclamation);
}

ListFlows::Made ListFlows::newList(const QStringList &entries,
                                   const std::function<bool()> &leaveShown)
{
    for (;;) {
        const QString answer
            = m_dialogs.input(m_dialogParent, language::newListPrompt(), m_lastAnswer);
        // Kept before the check, so a refused name comes back in the next prompt for correction,
        // and a later call starts from it too.
        m_lastAnswer = answer;

        const lists::NameCheck check = lists::checkNewListName(answer, entries, m_list.directory());
        // Too short an answer ends the flow without a message, as giving up; other refusals
        // explain themselves and ask again.
        if (check == lists::NameCheck::TooShort)
            return {};
        if (check != lists::NameCheck::Accepted) {
            tellRefused(check);
            continue;
        }

        // Runs again on each accepted name, so after an Exists answer below it can be called a
        // second time in one flow.
        if (!leaveShown())
            return {};
        const QString fileName = lists::fileOfName(answer);
        const lists::CreateResult created = m_list.create(fileName);
        // The file can exist although the check passed, since `entries` is only what the caller
        // knew; creating it has the last word.
        if (created.status == lists::CreateResult::Exists) {
            m_dialogs.message(m_dialogParent, language::sameNameMessage(),
                              Dialogs::Style::Exclamation);
            continue;
        }
        if (created.status == lists::CreateResult::Failed) {
            m_dialogs.message(m_dialogParent, language::notCreatedMessage(answer, created.error),
                              Dialogs::Style::Error);
            return {Made::Failed, fileName};
        }
        return {Made::Created, fileName};
    }
}

bool ListFlows::deleteList(const QString &fileName, const std::function<bool()> &keepShown)
{
    // No is the preselected answer, and `keepShown` runs only after a Yes.
    if (m_dialogs.message(m_dialogParent, language::deleteQuestion(), Dialogs::Style::Question, {},
                          Dialogs::Answer::No)
            != Dialogs::Answer::Yes
        || !keepShown())
        return false;
    const QString path = QFileInfo(m_list.pathOf(fileName)).absoluteFilePath();
    const QFileInfo file(path);
    // exists() follows a link, so a link whose target is gone reports false; isSymLink() still
    // sends that link to the trash. With neither, nothing is left to move and the list counts as
    // deleted.
    if (!file.exists() && !file.isSymLink())
        return true;
    const platform::TrashResult trashed = platform::moveListToTrash(path);
    if (trashed.status == platform::TrashResult::Failed) {
        m_dialogs.message(m_dialogParent, language::notDeletedMessage(fileName, trashed.error),
                          Dialogs::Style::Error);
        return false;
    }
    // The list has left its folder here too, so this warns and still returns true.
    if (trashed.status == platform::TrashResult::KeptInBackup) {
        m_dialogs.message(
            m_dialogParent,
            //: pt_BR: A lixeira não pôde receber a lista "%1" (%2). Ela foi guardada em %3.
            QCoreApplication::translate(
                "Form1", "The trash could not take the list \"%1\" (%2). It is kept in %3.")
                .arg(fileName, trashed.error, trashed.location),
            Dialogs::Style::Exclamation);
    }
    return true;
}

QString ListFlows::defaultKeepsItsName()
{
    //: pt_BR: A lista padrão não pode ser renomeada.
    return QCoreApplication::translate("Form1", "The default list cannot be renamed.");
}

QString ListFlows::renameActionText()
{
    //: pt_BR: Renomear…
    return QCoreApplication::translate("Form1", "Rename…");
}

ListFlows::Renamed ListFlows::renameList(const QString &fileName,
                                         const std::function<bool()> &leaveShown)
{
    // Ends without a box; the caller has to tell the user why.
    if (lists::isDefaultFile(fileName))
        return {Renamed::Cancelled, fileName};
    QString answer = lists::nameOfFile(fileName);
    for (;;) {
        answer
            = m_dialogs.input(m_dialogParent,
                              //: pt_BR: Novo nome da lista "%1". Nomes com menos de 3 caracteres ou
                              //: iguais ao de uma lista existente não serão aceitos.
                              QCoreApplication::translate(
                                  "Form1", "The new name of the list \"%1\". Names of fewer than "
                                           "3 characters or matching an existing list will not be "
                                           "accepted.")
                                  .arg(lists::nameOfFile(fileName)),
                              answer);
        // Asked before the list is written, so a cancel leaves everything as it was.
        const QStringList others; // the folder itself is read by the rename
        const lists::NameCheck check = lists::checkNewListName(answer, others, m_list.directory());
        // An unchanged name counts as giving up, so pressing OK on the name offered writes
        // nothing.
        if (check == lists::NameCheck::TooShort || answer == lists::nameOfFile(fileName))
            return {Renamed::Cancelled, fileName};
        // SameName passes on purpose: the rename looks at the folder itself and reports a real
        // clash below.
        if (check != lists::NameCheck::Accepted && check != lists::NameCheck::SameName) {
            tellRefused(check);
            continue;
        }
        // What was typed reaches the file first, so the file renamed holds it.
        if (!leaveShown())
            return {Renamed::Cancelled, fileName};
        const lists::RenameResult renamed = lists::renameList(m_list.directory(), fileName, answer);
        // Refusals the user can mend go round the loop with the typed name still offered; the
        // others end the flow with the old file name.
        switch (renamed.status) {
        case lists::RenameResult::Renamed:
            return {Renamed::Done, renamed.fileName};
        case lists::RenameResult::Unchanged:
        case lists::RenameResult::TooShort:
        case lists::RenameResult::DefaultList:
            return {Renamed::Cancelled, fileName};
        case lists::RenameResult::InvalidName:
            // Uses the reason the rename gives, since `check` had let this name through.
            m_dialogs.message(m_dialogParent,
                              language::refusedNameMessage(
                                  renamed.refusal, lists::longestNewListName(m_list.directory())),
                              Dialogs::Style::Exclamation);
            continue;
        case lists::RenameResult::SameName:
            m_dialogs.message(m_dialogParent, language::sameNameMessage(),
                              Dialogs::Style::Exclamation);
            continue;
        case lists::RenameResult::Failed:
            m_dialogs.message(
                m_dialogParent,
                //: pt_BR: A lista "%1" não pôde ser renomeada: %2.
                QCoreApplication::translate("Form1", "The list \"%1\" could not be renamed: %2.")
                    .arg(lists::nameOfFile(fileName), renamed.error),
                Dialogs::Style::Error);
            return {Renamed::Failed, fileName};
        }
        return {Renamed::Cancelled, fileName};
    }
}
