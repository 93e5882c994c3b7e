#include "main_window/shownlist/sharedfolder.h"

#include "lists/folderwatcher.h"
#include "lists/listname.h"
#include "lists/outsidechanges.h"
#include "main_window/language.h"
#include "main_window/shownlist/listload.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

using lists::OutsideChanges;
using lists::OutsideMerge;

namespace {

// Rounds of merging while the other program goes on writing; its next change comes by event.
constexpr int maxMergeRounds = 8;

} // namespace

SharedFolder::SharedFolder(platform::Platform &platform, lists::CurrentList &list, ShownText &shown,
                           lists::VersionKeeper &versions)
    : m_platform(platform)
    , m_list(list)
    , m_shown(shown)
    , m_watcher(new lists::FolderWatcher(platform.watchTiming, this))
    , m_waitingTimer(new QTimer(this))
    , m_versions(versions)
{
    m_waitingTimer->setSingleShot(true);
    connect(m_waitingTimer, &QTimer::timeout, this, &SharedFolder::mergeWaiting);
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

bool SharedFolder::settleBeforeWrite(QString *error)
{
    // The file is compared before it is written over, for folders that send no events; the
    // set of lists waits for the folder's events, the window's return or a failure. A merge
    // under way, or one that comparison began, is written first.
    m_watcher->checkShownFile();
    finishMerge();
    settleWaiting();
    return keepOutsideVersion(error);
}

void SharedFolder::written(const QByteArray &bytes)
{
    m_watcher->setKnownBytes(bytes);
}

SharedFolder::Replaced SharedFolder::holdReplaced() const
{
    if (m_list.fileName().isEmpty())
        return {};
    return {std::make_shared<lists::HeldFile>(m_list.pathOf(m_list.fileName())), m_list.bytes(),
            m_list.identity()};
}

void SharedFolder::writtenOver(const Replaced &replaced, const lists::FileIdentity &written)
{
    // An `echo >>` between the last look at the file and the write went to the file replaced.
    const std::shared_ptr<lists::HeldFile> &file = replaced.file;
    if (!file || !file->isOpen() || file->isEntry(written))
        return;
    if (replaced.readFrom.exists && file->isEntry(replaced.readFrom) && file->isUnchanged()) {
        lookAgainLater(m_list.pathOf(m_list.fileName()), file, replaced.known);
        return;
    }
    const std::optional<QByteArray> after = file->read();
    if (after && !after->isEmpty() && *after != replaced.known)
        mergeLater(m_list.fileName(), {{replaced.known, *after}}, 0);
    lookAgainLater(m_list.pathOf(m_list.fileName()), file, after.value_or(replaced.known));
}

void SharedFolder::followReplaced(const QString &path, const std::shared_ptr<lists::HeldFile> &held,
                                  const QByteArray &read)
{
    lookAgainLater(path, held, mergeWhatCame(path, *held, read));
}

void SharedFolder::lookAgainLater(const QString &path, const std::shared_ptr<lists::HeldFile> &held,
                                  const QByteArray &read)
{
    QTimer::singleShot(m_platform.watchTiming.settleMs, this,
                       [=, this] { mergeWhatCame(path, *held, read); });
}

QByteArray SharedFolder::mergeWhatCame(const QString &path, lists::HeldFile &held,
                                       const QByteArray &read)
{
    // A large list is read again only where something was written to it.
    if (held.isUnchanged())
        return read;
    const std::optional<QByteArray> after = held.read();
    if (!after || after->isEmpty() || *after == read)
        return read;
    waitAt(QFileInfo(path).fileName(), path, {{read, *after}}, 0);
    return *after;
}

void SharedFolder::finish()
{
    if (m_fileMerge)
        takeFileMerge();
    settleWaiting();
    m_waitingTimer->stop();
    for (Waiting &waiting : std::exchange(m_waiting, {})) {
        for (int i = 0; i < maxMergeRounds && !waiting.changes.isEmpty(); ++i)
            waiting.changes
                = lists::FileMerge::run(waiting.path, waiting.changes, maxMergeRounds).rest;
    }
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
    lists::ShownState state = shownState();
    switch (OutsideChanges::onChange(state)) {
    case OutsideChanges::OnChange::Wait:
        QTimer::singleShot(50, this, [this, fileName, bytes] {
            // The load or merge waited for may have read this very change.
            if (fileName != m_list.fileName() || (bytes != m_list.bytes() && bytes != m_lastMerged))
                followOutsideChange(fileName, bytes);
        });
        return;
    case OutsideChanges::OnChange::Reload:
        keepFileVersion(m_list.bytes());
        emit reloaded(fileName);
        return;
    case OutsideChanges::OnChange::Merge:
        mergeOutside(fileName, {{m_list.bytes(), bytes}}, std::move(state.shown));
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
    // What the other program writes on to its version, once kept, comes apart in turn.
    Replaced replaced = holdReplaced();
    replaced.known = bytes;
    if (!m_shown.write(&error))
        emit told(language::unsavedMessage(m_list.fileName(), error));
    else
        writtenOver(replaced, m_list.identity());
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

void SharedFolder::mergeOutside(const QString &fileName, lists::OutsideChangeList changes,
                                QString shown)
{
    // Those that came first go in first, in one merge with these.
    changes = takeWaiting(fileName) + changes;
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
    // One merge at a time, the one under way written first; none into a list being loaded.
    if (m_merging || m_shown.busy()) {
        mergeLater(fileName, changes, 50);
        return;
    }
    // A list too large to merge within a frame is merged on a thread, the window held as for
    // a load of the same size.
    const qsizetype size = std::max(m_list.bytes().size(), changes.last().theirs.size());
    Merging merging;
    merging.fileName = fileName;
    merging.path = path;
    merging.inBackground = size >= ListLoad::readAtOnce;
    m_merging = std::move(merging);
    if (m_merging->inBackground)
        emit mergeUnderWay(true);
    mergeRound(std::move(changes), shown.isNull() ? m_shown.text() : std::move(shown), {}, {});
}

void SharedFolder::mergeRound(lists::OutsideChangeList changes, const QString &ours,
                              std::shared_ptr<lists::HeldFile> heldBefore,
                              const QByteArray &readBefore)
{
    m_merging->ours = ours;
    m_merging->replaced = heldBefore;
    m_merging->replacedRead = readBefore;
    OutsideMerge::Input input{m_merging->path,       m_list.bytes(),
                              std::move(changes),    ours,
                              m_list.encoding(),     m_list.lineEnd(),
                              std::move(heldBefore), readBefore,
                              m_list.identity(),     m_list.unwritable() == lists::Unwritable::No};
    if (!m_merging->inBackground) {
        mergeRoundDone(OutsideMerge::run(std::move(input)));
        return;
    }
    m_merging->work = std::make_unique<OutsideMerge>(std::move(input));
    connect(m_merging->work.get(), &OutsideMerge::done, this, &SharedFolder::takeMergeRound);
}

void SharedFolder::takeMergeRound()
{
    const std::unique_ptr<OutsideMerge> work = std::move(m_merging->work);
    mergeRoundDone(work->take());
}

void SharedFolder::finishMerge()
{
    while (m_merging && m_merging->work)
        takeMergeRound();
}

void SharedFolder::endMerge()
{
    const bool held = m_merging->inBackground;
    m_merging.reset();
    if (held)
        emit mergeUnderWay(false);
}

void SharedFolder::mergeRoundDone(OutsideMerge::Result round)
{
    Merging &merging = *m_merging;
    const OutsideChanges::Merge &merge = round.merge;
    if (const std::shared_ptr<lists::HeldFile> replaced = std::exchange(merging.replaced, {})) {
        // As the round read it: the change from what it held when our write replaced it.
        QByteArray read = merging.replacedRead;
        for (const lists::OutsideChange &change : round.changes) {
            if (change.base == merging.replacedRead)
                read = change.theirs;
        }
        lookAgainLater(merging.path, replaced, read);
    }
    // Nothing came since the last round was written.
    if (round.changes.isEmpty()) {
        const QString notice = merging.shownChanged ? mergedNotice(merging.overlaps) : QString();
        endMerge();
        if (!notice.isEmpty())
            emit told(notice);
        return;
    }
    // The other program wrote again while the round was made: made again from its newest.
    if (round.cameMeanwhile) {
        if (++merging.redone < maxMergeRounds) {
            mergeRound(round.changes, merging.ours, {}, {});
            return;
        }
        // One that writes on and on: the merge begins again a moment later, the window answering.
        const QString fileName = merging.fileName;
        endMerge();
        mergeLater(fileName, round.changes, 0);
        return;
    }
    m_lastMerged = round.changes.last().theirs;
    if (merging.round == 0) {
        for (qsizetype i = 0; i < merge.taken; ++i)
            keepFileVersion(round.changes.at(i).theirs);
    }
    if (merge.apart != OutsideChanges::Apart::No) {
        endMerge();
        keepApart(merge.keptApart, apartReason(merge.apart));
        return;
    }
    const QString &text = merge.text;
    merging.overlaps += merge.overlaps;
    // The round wrote the merge already, and the window knows it for its own.
    const lists::WriteResult result = round.written.value();
    m_list.wrote(text, merge.lineEnd, result);
    if (result.ok)
        m_watcher->setKnownBytes(result.bytes);
    if (round.shown) {
        if (merging.round == 0)
            keepVersion(merging.ours);
        bool taken = false;
        emit merged(*round.shown, &taken);
        if (!taken) {
            // The window cannot take it now (a list still being shown): merged into what it
            // shows a moment later.
            const QString fileName = merging.fileName;
            endMerge();
            mergeLater(fileName, round.changes, 50);
            return;
        }
        merging.shownChanged = true;
    }
    const QString notice = merging.shownChanged ? mergedNotice(merging.overlaps) : QString();
    emit listStored();
    if (!result.ok) {
        endMerge();
        const QString unsaved = language::unsavedMessage(m_list.fileName(), result.error);
        emit told(notice.isEmpty() ? unsaved : notice + QLatin1Char('\n') + unsaved);
        return;
    }
    keepFileVersion(result.bytes);
    // The other program may have written on to the file ours replaced: the next round reads it.
    const bool moreMayHaveCome = round.read && !round.held->isEntry(result.identity);
    if (moreMayHaveCome && ++merging.round < maxMergeRounds) {
        mergeRound({}, text, round.held, *round.read);
        return;
    }
    const QString fileName = merging.fileName;
    endMerge();
    if (moreMayHaveCome) {
        // A program that writes on and on: the rest a moment later, the window answering.
        const std::optional<QByteArray> after = round.held->read();
        lookAgainLater(m_list.pathOf(fileName), round.held, after.value_or(*round.read));
        if (after && !after->isEmpty() && *after != *round.read) {
            mergeLater(fileName, {{*round.read, *after}}, 0);
            return;
        }
    }
    if (!notice.isEmpty())
        emit told(notice);
}

void SharedFolder::mergeLater(const QString &fileName, const lists::OutsideChangeList &changes,
                              int delayMs)
{
    waitAt(fileName, m_list.pathOf(fileName), changes, delayMs);
}

void SharedFolder::waitAt(const QString &fileName, const QString &path,
                          const lists::OutsideChangeList &changes, int delayMs)
{
    // One queue a file, so that no change is merged before one that came earlier, nor left
    // behind.
    qsizetype at = waitingAt(path);
    if (at < 0) {
        at = m_waiting.size();
        m_waiting.append(Waiting{fileName, path, {}});
    }
    lists::OutsideChangeList &waiting = m_waiting[at].changes;
    for (const lists::OutsideChange &change : changes) {
        if (!waiting.contains(change))
            waiting.append(change);
    }
    if (!m_waitingTimer->isActive() || m_waitingTimer->remainingTime() > delayMs)
        m_waitingTimer->start(delayMs);
}

void SharedFolder::mergeWaiting()
{
    m_waitingTimer->stop();
    for (const Waiting &waiting : std::exchange(m_waiting, {})) {
        if (isShown(waiting)) {
            mergeOutside(waiting.fileName, waiting.changes);
            continue;
        }
        mergeIntoFile(waiting);
    }
}

bool SharedFolder::isShown(const Waiting &waiting) const
{
    return waiting.fileName == m_list.fileName() && waiting.path == m_list.pathOf(waiting.fileName);
}

lists::OutsideChangeList SharedFolder::takeWaiting(const QString &fileName)
{
    const qsizetype at = waitingAt(m_list.pathOf(fileName));
    return at < 0 ? lists::OutsideChangeList() : m_waiting.takeAt(at).changes;
}

qsizetype SharedFolder::waitingAt(const QString &path) const
{
    for (qsizetype i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting.at(i).path == path)
            return i;
    }
    return -1;
}

void SharedFolder::settleWaiting()
{
    // A merge may leave some waiting again (another program writing on): a few more, then the
    // window goes on.
    const auto shownWaits = [this] {
        return std::any_of(m_waiting.cbegin(), m_waiting.cend(),
                           [this](const Waiting &w) { return isShown(w); });
    };
    for (int i = 0; i < maxMergeRounds && shownWaits() && !m_shown.busy(); ++i) {
        mergeOutside(m_list.fileName(), {});
        finishMerge();
    }
}

void SharedFolder::mergeIntoFile(const Waiting &waiting)
{
    // The list was left before the last of the other program's changes reached it: they go
    // into its file, which holds what the window wrote, one file at a time.
    if (m_fileMerge) {
        waitAt(waiting.fileName, waiting.path, waiting.changes, 50);
        return;
    }
    m_fileMerge = std::make_unique<lists::FileMerge>(waiting.path, waiting.changes, maxMergeRounds);
    connect(m_fileMerge.get(), &lists::FileMerge::done, this, &SharedFolder::takeFileMerge);
}

void SharedFolder::takeFileMerge()
{
    const std::unique_ptr<lists::FileMerge> merge = std::move(m_fileMerge);
    const QString &path = merge->path();
    const QString fileName = QFileInfo(path).fileName();
    const lists::FileMerge::Result result = merge->take();
    if (result.error)
        emit told(language::unsavedMessage(fileName, *result.error));
    for (const auto &[held, read] : result.replaced)
        lookAgainLater(path, held, read);
    if (!result.rest.isEmpty())
        waitAt(fileName, path, result.rest, 0);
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
    if (!m_shown.write(&error)) {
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
