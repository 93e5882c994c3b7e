#include "main_window/sharedfolder.h"

#include "lists/folderwatcher.h"
#include "lists/listname.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/listdirectory.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

using platform::Dialogs;

SharedFolder::SharedFolder(platform::Platform &platform, lists::CurrentList &list, Shown shown,
                           QWidget *dialogParent)
    : m_platform(platform)
    , m_list(list)
    , m_shown(std::move(shown))
    , m_dialogParent(dialogParent)
    , m_watcher(new lists::FolderWatcher(this))
{
    // Each signal is about the file shown when it was sent, which a switch may have left since.
    connect(
        m_watcher, &lists::FolderWatcher::shownFileChanged, this,
        [this](const QByteArray &bytes) { followOutsideChange(m_watcher->shownFile(), bytes); });
    connect(m_watcher, &lists::FolderWatcher::shownFileVanished, this,
            [this] { followOutsideDeletion(m_watcher->shownFile()); });
    connect(m_watcher, &lists::FolderWatcher::catalogueChanged, this,
            &SharedFolder::followOutsideCatalogue);
}

SharedFolder::~SharedFolder() = default;

// The texts belong to the window the user sees them in, and are translated as its own.
QString SharedFolder::folderActionText()
{
    //: pt_BR: Pasta das listas…
    return QCoreApplication::translate("Form1", "Lists folder…");
}

void SharedFolder::watchShownList()
{
    m_unkeptOutside.reset();
    m_toldOutsideKept = false;
    m_toldWrittenBack = false;
    m_catalogueShown = m_catalogue;
    m_watcher->setShownFile(m_list.fileName(), m_list.bytes());
}

void SharedFolder::watchFolder()
{
    if (m_watcher->folder() != QDir(m_list.directory()).absolutePath())
        m_watcher->watchFolder(m_list.directory());
}

void SharedFolder::catalogueRead(const QStringList &fileNames)
{
    m_catalogue = fileNames;
    // A folder is watched from its first reading, the one the catalogue has just made.
    if (m_watcher->folder() != QDir(m_list.directory()).absolutePath())
        m_watcher->setFolder(m_list.directory(), fileNames);
    else
        m_watcher->setKnownCatalogue(fileNames);
    if (m_list.fileName().isEmpty())
        m_watcher->setShownFile({}, {});
}

void SharedFolder::check()
{
    m_watcher->check();
}

void SharedFolder::checkOnReturn()
{
    m_watcher->checkUnlessFresh();
}

void SharedFolder::tellIfChosenFolderIsUnusable()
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

void SharedFolder::tellIfFolderCannotHoldLists()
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

void SharedFolder::chooseListsFolder()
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

void SharedFolder::useFolder(const QString &folder)
{
    QDir().mkpath(folder);
    m_platform.listDirectory = folder;
    m_platform.settings.setFolder(folder);
    m_platform.settings.sync();
    m_list.setDirectory(folder);
}

bool SharedFolder::writeIfChanged(QString *error)
{
    // The file is compared before it is written over, for folders that send no events; the
    // set of lists waits for the folder's events, the window's return or a failure.
    m_watcher->checkShownFile();
    bool ok = keepOutsideVersion(error);
    if (ok) {
        // Looking at a list is not writing it: an unchanged list keeps its file, time and all.
        // The default list gone from the folder is written again, as on a first run.
        const bool defaultGone = lists::isDefaultFile(m_list.fileName()) && m_list.fileIsMissing();
        if (m_list.needsWrite(m_shown.text()) || defaultGone)
            ok = writeShownList(error);
        else
            emit listStored();
    }
    // A write refused may be the folder changed under the window: the catalogue shows it.
    if (!ok)
        m_watcher->check();
    return ok;
}

bool SharedFolder::writeShownList(QString *error)
{
    const lists::WriteResult result = m_list.write(m_shown.text());
    emit listStored();
    if (result.ok)
        m_watcher->setKnownBytes(result.bytes);
    else if (error)
        *error = result.error;
    return result.ok;
}

QString SharedFolder::shownListName() const
{
    const QString &fileName = m_list.fileName();
    return lists::isDefaultFile(fileName) ? lists::defaultEntry() : lists::nameOfFile(fileName);
}

bool SharedFolder::keepOutsideVersion(QString *error)
{
    if (!m_unkeptOutside)
        return true;
    const lists::CurrentList::KeptVersion kept
        = m_list.keepOutsideVersion(shownListName(), *m_unkeptOutside, m_platform.clock.now());
    if (!kept.ok) {
        if (error)
            *error = kept.error;
        return false;
    }
    m_unkeptOutside.reset();
    followOutsideCatalogue();
    if (!m_toldOutsideKept) {
        m_toldOutsideKept = true;
        m_platform.dialogs.message(
            m_dialogParent,
            //: pt_BR: Outro programa alterou a lista "%1" enquanto você também a alterava.
            //: A sua versão continua sendo a lista; a outra foi guardada como a lista "%2".
            QCoreApplication::translate(
                "Form1",
                "Another program changed the list \"%1\" while you were changing it too. "
                "Your version stays as the list; the other one is kept as the list \"%2\".")
                .arg(shownListName(), lists::nameOfFile(kept.fileName)),
            Dialogs::Style::Exclamation);
    }
    return true;
}

void SharedFolder::followOutsideChange(const QString &fileName, const QByteArray &bytes)
{
    if (fileName.isEmpty() || fileName != m_list.fileName())
        return;
    // Not in the middle of a load or a switch: once it is over, with the list it leaves.
    if (m_shown.busy()) {
        QTimer::singleShot(50, this,
                           [this, fileName, bytes] { followOutsideChange(fileName, bytes); });
        return;
    }
    if (m_list.text() == m_shown.text()) {
        // Nothing of the window's own is at stake: show the list as it now is.
        emit reloaded(fileName);
        m_watcher->setKnownBytes(m_list.bytes());
        return;
    }
    // Both changed: the window's text stays the list, the other version becomes a list.
    m_unkeptOutside = bytes;
    QString error;
    if (!keepOutsideVersion(&error)) {
        m_platform.dialogs.message(
            m_dialogParent,
            //: pt_BR: Outro programa alterou a lista "%1" enquanto você também a alterava,
            //: e a versão dele não pôde ser guardada como uma lista à parte (%2). Suas
            //: alterações não serão gravadas sobre ela enquanto isso não for possível.
            QCoreApplication::translate(
                "Form1",
                "Another program changed the list \"%1\" while you were changing it too, "
                "and its version could not be kept as a list of its own (%2). Your changes "
                "are not written over it until it can be.")
                .arg(shownListName(), error),
            Dialogs::Style::Error);
        return;
    }
    if (!writeShownList(&error))
        emit saveFailed(error);
}

void SharedFolder::followOutsideDeletion(const QString &fileName)
{
    if (fileName.isEmpty() || fileName != m_list.fileName())
        return;
    if (m_shown.busy()) {
        QTimer::singleShot(50, this, [this, fileName] { followOutsideDeletion(fileName); });
        return;
    }
    // Renamed elsewhere: followed, so the old name is never written back.
    if (const std::optional<QString> renamed = renamedShownList(); renamed && !m_unkeptOutside) {
        emit shownListRenamed(*renamed);
        return;
    }
    if (m_list.text() != m_shown.text() || m_unkeptOutside) {
        // The window holds changes: they are the list now.
        m_unkeptOutside.reset();
        QString error;
        if (!writeShownList(&error)) {
            emit saveFailed(error);
            return;
        }
        followOutsideCatalogue();
        if (!m_toldWrittenBack) {
            m_toldWrittenBack = true;
            m_platform.dialogs.message(
                m_dialogParent,
                //: pt_BR: Outro programa apagou a lista "%1" enquanto ela tinha alterações
                //: suas. Ela foi gravada de novo, com as suas alterações.
                QCoreApplication::translate(
                    "Form1",
                    "Another program deleted the list \"%1\" while it held your changes. It "
                    "was written again, with your changes.")
                    .arg(shownListName()),
                Dialogs::Style::Exclamation);
        }
        return;
    }
    if (lists::isDefaultFile(fileName)) {
        // The default list keeps its entry and is written again at exit, as on a first run.
        emit reloadAsked(fileName);
        return;
    }
    emit shownListGone();
}

std::optional<QString> SharedFolder::renamedShownList() const
{
    // An empty list's bytes say nothing of where it went.
    if (m_list.bytes().isEmpty())
        return std::nullopt;
    std::optional<QString> found;
    const QDir folder(m_list.directory());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (!name.endsWith(lists::extension(), Qt::CaseInsensitive)
            || m_catalogueShown.contains(name) || name == m_list.fileName())
            continue;
        if (lists::readFileBytes(folder.filePath(name)) != m_list.bytes())
            continue;
        // Two such lists: a copy, not a rename.
        if (found)
            return std::nullopt;
        found = name;
    }
    return found;
}

void SharedFolder::followOutsideCatalogue()
{
    if (m_shown.busy()) {
        QTimer::singleShot(50, this, &SharedFolder::followOutsideCatalogue);
        return;
    }
    emit catalogueChanged();
}
