#include "main_window/catalogue/folderchooser.h"

#include "app/listdirectory.h"
#include "app/settings.h"
#include "lists/currentlist.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

using platform::Dialogs;

FolderChooser::FolderChooser(platform::Platform &platform, const lists::CurrentList &list,
                             QWidget *dialogParent)
    : QObject(dialogParent)
    , m_platform(platform)
    , m_list(list)
    , m_dialogParent(dialogParent)
{
}

// The texts belong to the window the user sees them in, and are translated as its own.
QString FolderChooser::actionText()
{
    //: pt_BR: Pasta das listas…
    return QCoreApplication::translate("Form1", "Lists folder…");
}

void FolderChooser::tellIfChosenFolderIsUnusable()
{
    const std::optional<QString> chosen = m_platform.settings.folder();
    if (!chosen || QDir(*chosen) == QDir(m_list.directory()))
        return;
    QString reason;
    if (const std::optional<QString> kernel = platform::pseudoFileSystemOf(*chosen))
        //: pt_BR: %1 é um sistema de arquivos do kernel, não de arquivos
        reason = QCoreApplication::translate("Form1", "%1 is a file system of the kernel's, not "
                                                      "of files")
                     .arg(*kernel);
    else if (const std::optional<QString> problem = platform::chosenFolderProblem(*chosen))
        reason = *problem;
    else
        return;
    m_platform.dialogs.message(
        m_dialogParent,
        //: pt_BR: A pasta das listas escolhida antes, "%1", não pode ser usada agora (%2).
        //: Desta vez as listas estão em "%3"; a escolha continua guardada para a próxima vez.
        QCoreApplication::translate("Form1",
                                    "The lists folder chosen before, \"%1\", cannot be used now "
                                    "(%2). The lists of this run are in \"%3\"; the choice stays "
                                    "for the next start.")
            .arg(QDir::toNativeSeparators(*chosen), reason,
                 QDir::toNativeSeparators(m_list.directory())),
        Dialogs::Style::Exclamation);
}

void FolderChooser::tellIfFolderCannotHoldLists()
{
    tellIfChosenFolderIsUnusable();
    QString reason;
    if (lists::canHoldLists(m_list.directory(), &reason))
        return;
    m_platform.dialogs.message(
        m_dialogParent,
        //: pt_BR: As listas não podem ser guardadas na pasta "%1" (%2). Nada do que for
        //: digitado poderá ser salvo até que outra pasta seja escolhida com um clique
        //: direito nas listas.
        QCoreApplication::translate(
            "Form1", "The lists cannot be kept in the folder \"%1\" (%2). Nothing typed can be "
                     "saved until another folder is chosen with a right-click on the lists.")
            .arg(QDir::toNativeSeparators(m_list.directory()), reason),
        Dialogs::Style::Error);
}

void FolderChooser::choose()
{
    //: pt_BR: Escolha a pasta das listas
    const QString caption = QCoreApplication::translate("Form1", "Choose the folder of the lists");
    const QString chosen
        = m_platform.dialogs.existingFolder(m_dialogParent, caption, m_list.directory());
    if (chosen.isEmpty())
        return;
    const QString folder = QDir(chosen).absolutePath();
    if (QDir(folder) == QDir(m_list.directory()))
        return;
    QString reason;
    if (!lists::canHoldLists(folder, &reason)) {
        m_platform.dialogs.message(
            m_dialogParent,
            //: pt_BR: A pasta "%1" não pode guardar listas (%2).
            QCoreApplication::translate("Form1", "The folder \"%1\" cannot hold lists (%2).")
                .arg(QDir::toNativeSeparators(folder), reason),
            Dialogs::Style::Error);
        return;
    }
    emit folderChosen(folder);
}
