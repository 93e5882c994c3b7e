#include "main_window/sharedfolder.h"

#include "app/listdirectory.h"
#include "app/settings.h"
#include "app/statedirectory.h"
#include "lists/folderwatcher.h"
#include "lists/outsidechanges.h"
#include "lists/listname.h"
#include "main_window/language.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using lists::OutsideChanges;
using platform::Dialogs;

namespace {

// Rounds of merging while the other program goes on writing; its next change comes by event.
constexpr int maxMergeRounds = 8;
// The start is shown before the history, however large, is first read.
constexpr int historyDelayMs = 3000;

/**
 * The regular file a list's name holds, kept open: what another program writes to it after it
 * was read, even once our write has put another file in its place, can still be read. Never
 * opened through a link, nor a FIFO or a device.
 */
class HeldFile
{
public:
    explicit HeldFile(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(),
                      O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC))
    {
        struct stat info = {};
        if (m_fd >= 0 && (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))) {
            ::close(m_fd);
            m_fd = -1;
        }
        m_device = quint64(info.st_dev);
        m_inode = quint64(info.st_ino);
    }
    ~HeldFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    /** Whether our write went into this very file (one rewritten in place). */
    bool isEntry(const lists::FileIdentity &identity) const
    {
        return identity.device == m_device && identity.inode == m_inode;
    }
    /** Its bytes now, from the start. */
    std::optional<QByteArray> read() const
    {
        QByteArray bytes;
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::pread(m_fd, buffer, sizeof buffer, off_t(bytes.size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return std::nullopt;
            if (n == 0)
                return bytes;
            bytes.append(buffer, qsizetype(n));
        }
    }

private:
    int m_fd;
    quint64 m_device = 0;
    quint64 m_inode = 0;
};

} // namespace

SharedFolder::SharedFolder(platform::Platform &platform, lists::CurrentList &list, Shown shown,
                           QWidget *dialogParent)
    : m_platform(platform)
    , m_list(list)
    , m_shown(std::move(shown))
    , m_dialogParent(dialogParent)
    , m_watcher(new lists::FolderWatcher(this))
    , m_versions(
          platform::historyDirectory(), platform::stateHome(),
          [this] { return m_platform.clock.now(); }, [this](const QString &why) { emit told(why); },
          historyDelayMs)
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
    m_toldWrittenBack = false;
    m_catalogueShown = m_catalogue;
    m_watcher->setShownFile(m_list.fileName(), m_list.bytes());
    keepFileVersion(m_list.bytes());
}

void SharedFolder::shownListReread()
{
    m_watcher->setKnownBytes(m_list.bytes());
    keepFileVersion(m_list.bytes());
}

void SharedFolder::keepShownVersion()
{
    keepVersion(m_shown.text());
}

void SharedFolder::keepFileVersion(const QByteArray &bytes)
{
    if (!m_list.fileName().isEmpty())
        m_versions.keepBytes(shownListPath(), bytes);
}

QString SharedFolder::shownListPath() const
{
    return QFileInfo(m_list.pathOf(m_list.fileName())).absoluteFilePath();
}

bool SharedFolder::keepVersion(const QString &text)
{
    return !m_list.fileName().isEmpty() && m_versions.keepText(shownListPath(), text);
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
    // The version the write replaces.
    if (m_list.fileExists())
        keepFileVersion(m_list.bytes());
    const lists::WriteResult result = m_list.write(m_shown.text());
    emit listStored();
    if (result.ok) {
        m_watcher->setKnownBytes(result.bytes);
        // And the version written: what a sync tool's conflict copy is merged over.
        keepFileVersion(result.bytes);
    } else if (error)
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
    emit told(
        //: pt_BR: Outro programa alterou a lista "%1" de um jeito que não se junta às suas
        //: alterações (%2). A sua versão continua sendo a lista; a outra foi guardada como a
        //: lista "%3".
        QCoreApplication::translate("Form1",
                                    "Another program changed the list \"%1\" in a way that cannot "
                                    "be merged with your changes (%2). Your version stays as the "
                                    "list; the other one is kept as the list \"%3\".")
            .arg(shownListName(), m_unkeptWhy, lists::nameOfFile(kept.fileName)));
    return true;
}

lists::ShownState SharedFolder::shownState() const
{
    // The text shown is asked for only once a load is over: asking finishes one.
    if (m_shown.busy())
        return {true, {}, {}, m_unkeptOutside.has_value()};
    return {false, m_list.text(), m_shown.text(), m_unkeptOutside.has_value()};
}

QString SharedFolder::apartReason(OutsideChanges::Apart apart)
{
    switch (apart) {
    case OutsideChanges::Apart::Link:
        //: pt_BR: ela virou um atalho
        return QCoreApplication::translate("Form1", "it became a link");
    case OutsideChanges::Apart::HoldsNul:
        //: pt_BR: ela agora contém caracteres NUL
        return QCoreApplication::translate("Form1", "it holds NUL characters now");
    case OutsideChanges::Apart::Encoding:
    case OutsideChanges::Apart::No:
        break;
    }
    //: pt_BR: a codificação dela mudou
    return QCoreApplication::translate("Form1", "its encoding changed");
}

void SharedFolder::followOutsideChange(const QString &fileName, const QByteArray &bytes)
{
    if (fileName.isEmpty() || fileName != m_list.fileName())
        return;
    switch (OutsideChanges::onChange(shownState())) {
    case OutsideChanges::OnChange::Wait:
        QTimer::singleShot(50, this, [this, fileName, bytes] {
            // The load waited for may have read this very change.
            if (fileName != m_list.fileName() || bytes != m_list.bytes())
                followOutsideChange(fileName, bytes);
        });
        return;
    case OutsideChanges::OnChange::Reload:
        keepFileVersion(m_list.bytes());
        emit reloaded(fileName);
        return;
    case OutsideChanges::OnChange::Merge:
        mergeOutside(fileName, {{m_list.bytes(), bytes}});
        return;
    }
}

void SharedFolder::keepApart(const QByteArray &bytes, const QString &why)
{
    m_unkeptOutside = bytes;
    m_unkeptWhy = why;
    QString error;
    if (!keepOutsideVersion(&error)) {
        emit told(
            //: pt_BR: Outro programa alterou a lista "%1" enquanto você também a alterava,
            //: e a versão dele não pôde ser guardada como uma lista à parte (%2). Suas
            //: alterações não serão gravadas sobre ela enquanto isso não for possível.
            QCoreApplication::translate(
                "Form1",
                "Another program changed the list \"%1\" while you were changing it too, "
                "and its version could not be kept as a list of its own (%2). Your changes "
                "are not written over it until it can be.")
                .arg(shownListName(), error));
        return;
    }
    if (!writeShownList(&error))
        emit told(language::unsavedMessage(m_list.fileName(), error));
}

QString SharedFolder::mergedNotice(int overlaps) const
{
    if (overlaps == 0) {
        //: pt_BR: Outro programa alterou a lista "%1" enquanto você também a alterava: as
        //: alterações dos dois estão na lista agora. Ctrl+Z desfaz a junção.
        return QCoreApplication::translate("Form1",
                                           "Another program changed the list \"%1\" while you "
                                           "were changing it too: both changes are in the list "
                                           "now. Ctrl+Z undoes the merge.")
            .arg(shownListName());
    }
    //: pt_BR: Outro programa alterou a lista "%1" enquanto você também a alterava: as
    //: alterações dos dois estão na lista agora, e onde os dois mudaram os mesmos itens
    //: ficaram as duas versões, a sua primeiro. Ctrl+Z desfaz a junção.
    return QCoreApplication::translate("Form1",
                                       "Another program changed the list \"%1\" while you were "
                                       "changing it too: both changes are in the list now, and "
                                       "where both changed the same items both versions are "
                                       "kept, yours first. Ctrl+Z undoes the merge.")
        .arg(shownListName());
}

void SharedFolder::mergeOutside(const QString &fileName, lists::OutsideChangeList changes)
{
    const QString path = m_list.pathOf(fileName);
    // A link put in the list's place leads to a file of another's: nothing of it is merged
    // into a list that others may read.
    if (QFileInfo(path).isSymLink() && !m_list.identity().isLink) {
        keepApart(changes.last().theirs, apartReason(OutsideChanges::Apart::Link));
        return;
    }
    // A version that could not be kept apart before is not written over until it is.
    if (QString error; !keepOutsideVersion(&error))
        return;
    bool shownChanged = false;
    int overlaps = 0;
    for (int round = 0; round < maxMergeRounds; ++round) {
        // The newest the other program wrote, from the file our write will replace, against
        // what Molvane last read or wrote there.
        const HeldFile held(path);
        std::optional<QByteArray> now = held.isOpen() ? held.read() : std::nullopt;
        // An empty file is more likely one being written than a list emptied.
        if (now && now->isEmpty())
            now.reset();
        if (now && *now != m_list.bytes())
            OutsideChanges::takeNewest(changes, m_list.bytes(), *now);

        const QString ours = m_shown.text();
        const OutsideChanges::Merge merge
            = OutsideChanges::merge(ours, changes, m_list.encoding(), m_list.lineEnd());
        if (round == 0) {
            for (qsizetype i = 0; i < merge.taken; ++i)
                keepFileVersion(changes.at(i).theirs);
        }
        if (merge.apart != OutsideChanges::Apart::No) {
            keepApart(merge.keptApart, apartReason(merge.apart));
            return;
        }
        const QString &text = merge.text;
        overlaps += merge.overlaps;
        if (text != ours) {
            if (round == 0)
                keepVersion(ours);
            emit merged(text);
            if (m_shown.text() != text) {
                // The window cannot take it now (a list still being shown): a moment later.
                mergeLater(fileName, changes, 50);
                return;
            }
            shownChanged = true;
        }
        const QString notice = shownChanged ? mergedNotice(overlaps) : QString();
        m_list.setLineEnd(merge.lineEnd);
        const lists::WriteResult result = m_list.write(text);
        emit listStored();
        if (!result.ok) {
            const QString unsaved = language::unsavedMessage(m_list.fileName(), result.error);
            emit told(notice.isEmpty() ? unsaved : notice + QLatin1Char('\n') + unsaved);
            return;
        }
        m_watcher->setKnownBytes(result.bytes);
        keepFileVersion(result.bytes);
        changes.clear();
        // What the other program wrote while ours was being made went to the file ours replaced.
        if (now && !held.isEntry(result.identity)) {
            const std::optional<QByteArray> after = held.read();
            if (after && !after->isEmpty() && *after != *now)
                changes.append({*now, *after});
        }
        if (changes.isEmpty()) {
            if (!notice.isEmpty())
                emit told(notice);
            return;
        }
    }
    // A program that writes on and on: the rest a moment later, the window answering.
    mergeLater(fileName, changes, 0);
}

void SharedFolder::mergeLater(const QString &fileName, const lists::OutsideChangeList &changes,
                              int delayMs)
{
    const QString path = m_list.pathOf(fileName);
    QTimer::singleShot(delayMs, this, [this, fileName, path, changes] {
        if (fileName == m_list.fileName() && path == m_list.pathOf(fileName))
            mergeOutside(fileName, changes);
        else
            mergeIntoFile(path, changes);
    });
}

void SharedFolder::mergeIntoFile(const QString &path, const lists::OutsideChangeList &changes)
{
    // The list was left before the last of the other program's changes reached it: they go
    // into its file, which holds what the window wrote, so neither side loses a line.
    const lists::ListFile file = lists::readListFile(path);
    if (!file.exists || file.unwritable != lists::Unwritable::No)
        return;
    const OutsideChanges::Merge merge = OutsideChanges::mergeIntoFile(file, changes);
    const lists::WriteResult result
        = lists::writeListFile(path, merge.text, file.encoding, merge.lineEnd, file.identity);
    if (!result.ok)
        emit told(language::unsavedMessage(QFileInfo(path).fileName(), result.error));
}

void SharedFolder::followOutsideDeletion(const QString &fileName)
{
    if (fileName.isEmpty() || fileName != m_list.fileName())
        return;
    const lists::ShownState shown = shownState();
    const std::optional<QString> renamed = shown.busy ? std::nullopt : renamedShownList();
    switch (OutsideChanges::onGone(shown, renamed.has_value(), lists::isDefaultFile(fileName))) {
    case OutsideChanges::OnGone::Wait:
        QTimer::singleShot(50, this, [this, fileName] { followOutsideDeletion(fileName); });
        return;
    case OutsideChanges::OnGone::FollowRename:
        // So that the old name is never written back.
        emit shownListRenamed(*renamed);
        return;
    case OutsideChanges::OnGone::WriteBack:
        writeBack();
        return;
    case OutsideChanges::OnGone::ReadAgain:
        // The default list keeps its entry and is written again at exit, as on a first run.
        emit reloadAsked(fileName);
        return;
    case OutsideChanges::OnGone::Leave:
        emit shownListGone();
        return;
    }
}

void SharedFolder::writeBack()
{
    m_unkeptOutside.reset();
    QString error;
    if (!writeShownList(&error)) {
        emit told(language::unsavedMessage(m_list.fileName(), error));
        return;
    }
    followOutsideCatalogue();
    if (!m_toldWrittenBack) {
        m_toldWrittenBack = true;
        emit told(
            //: pt_BR: Outro programa apagou a lista "%1" enquanto ela tinha alterações
            //: suas. Ela foi gravada de novo, com as suas alterações.
            QCoreApplication::translate(
                "Form1", "Another program deleted the list \"%1\" while it held your changes. It "
                         "was written again, with your changes.")
                .arg(shownListName()));
    }
}

std::optional<QString> SharedFolder::renamedShownList() const
{
    QList<lists::NamedBytes> cameSince;
    const QDir folder(m_list.directory());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (!name.endsWith(lists::extension(), Qt::CaseInsensitive)
            || m_catalogueShown.contains(name) || name == m_list.fileName())
            continue;
        if (const std::optional<QByteArray> bytes = lists::readFileBytes(folder.filePath(name)))
            cameSince.append(lists::NamedBytes(name, *bytes));
    }
    return OutsideChanges::renamedTo(m_list.bytes(), cameSince);
}

void SharedFolder::followOutsideCatalogue()
{
    if (m_shown.busy()) {
        QTimer::singleShot(50, this, &SharedFolder::followOutsideCatalogue);
        return;
    }
    emit catalogueChanged();
}
