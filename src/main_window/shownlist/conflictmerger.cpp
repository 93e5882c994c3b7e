#include "main_window/shownlist/conflictmerger.h"

#include "lists/conflictcopies.h"
#include "lists/folderwatcher.h"
#include "lists/linemerge.h"
#include "lists/listfile.h"
#include "lists/listname.h"
#include "platform/trash.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <unistd.h>

namespace {

QString entryOf(const QString &fileName)
{
    return lists::isDefaultFile(fileName) ? lists::defaultEntry() : lists::nameOfFile(fileName);
}

QString settledKey(const QString &fileName, const QByteArray &bytes)
{
    return fileName + QLatin1Char('/')
           + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

} // namespace

ConflictMerger::ConflictMerger(lists::VersionKeeper &versions, lists::CurrentList &list,
                               const ShownText &shown, QObject *parent)
    : QObject(parent)
    , m_versions(versions)
    , m_list(list)
    , m_shown(shown)
{
}

QString ConflictMerger::historyPath(const QString &fileName) const
{
    return QFileInfo(m_list.pathOf(fileName)).absoluteFilePath();
}

void ConflictMerger::listRenamed(const QString &fromFileName, const QString &toFileName)
{
    m_versions.rename(historyPath(fromFileName), historyPath(toFileName));
}

void ConflictMerger::catalogueRead(const QStringList &fileNames)
{
    m_files = fileNames;
    if (std::exchange(m_scheduled, true))
        return;
    // After the read that told of them, never in the middle of a load.
    QTimer::singleShot(0, this, &ConflictMerger::mergeCopies);
}

std::optional<QString> ConflictMerger::listOfCopy(const QString &fileName) const
{
    const std::optional<lists::ConflictCopy> copy = lists::conflictCopyOf(fileName);
    if (!copy || !QFileInfo::exists(m_list.pathOf(copy->listFileName)))
        return std::nullopt;
    return copy->listFileName;
}

void ConflictMerger::mergeCopies()
{
    if (m_merging)
        return;
    if (m_shown.busy()) {
        QTimer::singleShot(50, this, &ConflictMerger::mergeCopies);
        return;
    }
    m_scheduled = false;
    while (!m_files.isEmpty()) {
        const QString fileName = m_files.takeFirst();
        const std::optional<QString> list = listOfCopy(fileName);
        // The copy the user is looking at stays until they leave it.
        if (list && fileName != m_list.fileName() && startMerge(fileName, *list))
            return;
    }
    if (std::exchange(m_changed, false))
        emit catalogueChanged();
}

bool ConflictMerger::startMerge(const QString &copyFileName, const QString &listFileName)
{
    const QString copyPath = m_list.pathOf(copyFileName);
    const QString path = m_list.pathOf(listFileName);
    // Many times its list's size: no version of it, and not even read.
    if (const qint64 size = QFileInfo(copyPath).size();
        lists::copyTooLarge(size, QFileInfo(path).size())) {
        const QString key = copyFileName + QStringLiteral("/size ") + QString::number(size);
        if (!m_settled.contains(key)) {
            m_settled.insert(key);
            tellKeptApart(copyFileName, listFileName, lists::CopyVerdict::TooLarge);
        }
        return false;
    }
    const auto work = std::make_shared<Work>();
    work->copyFileName = copyFileName;
    work->listFileName = listFileName;
    work->copyPath = copyPath;
    work->path = path;
    work->historyPath = historyPath(listFileName);
    work->shown = listFileName == m_list.fileName();
    // The list shown merges into what the window holds, changes not yet written included;
    // nothing may change it until the merge is in.
    if (work->shown) {
        work->ours = m_shown.text();
        work->known = m_list.bytes();
        work->encoding = m_list.encoding();
        work->lineEnd = m_list.lineEnd();
        work->identity = m_list.identity();
        work->writable = m_list.unwritable() == lists::Unwritable::No;
        emit mergeUnderWay(true);
    }
    work->settled = m_settled;
    m_merging = true;
    m_versions.aside([work](lists::VersionHistory &history,
                            const QDateTime &now) { makeMerge(*work, history, now); },
                     [this, work] { mergeMade(*work); });
    return true;
}

void ConflictMerger::makeMerge(Work &work, lists::VersionHistory &history, const QDateTime &now)
{
    // Read for their bytes: UTF-8 is merged as it is, never decoded.
    const lists::ListFile copy = lists::readListFile(work.copyPath, lists::ReadAs::Bytes);
    if (!copy.read || copy.unwritable != lists::Unwritable::No)
        return;
    work.key = settledKey(work.copyFileName, copy.bytes);
    if (work.settled.contains(work.key))
        return;
    // Held before it is read, for what another program writes to it once ours replaced it.
    const auto held = std::make_shared<lists::HeldFile>(work.path);
    // The list shown is merged as the window holds it: of its file, only the bytes.
    const lists::ListFile list = lists::readListFile(work.path, lists::ReadAs::Bytes);
    if (!list.read || list.unwritable != lists::Unwritable::No)
        return;
    work.read = true;
    work.copyBytes = copy.bytes;
    // Anyone who may write the folder can name a file as a sync tool would.
    const bool ownedAlike
        = copy.identity.owner == list.identity.owner && list.identity.owner == ::geteuid();
    const bool asUtf8
        = copy.encoding == lists::Encoding::Utf8
          && (work.shown ? work.ours.isValidUtf16() : list.encoding == lists::Encoding::Utf8);
    if (asUtf8)
        mergeAsUtf8(work, history, now, copy, list, ownedAlike);
    else
        mergeAsText(work, history, now, copy, list, ownedAlike);
    if (work.written && work.written->ok && held->isOpen() && held->isEntry(list.identity)
        && !held->isEntry(work.written->identity)) {
        work.replaced = held;
        work.replacedRead = list.bytes;
    }
}

void ConflictMerger::mergeAsUtf8(Work &work, lists::VersionHistory &history, const QDateTime &now,
                                 const lists::ListFile &copy, const lists::ListFile &list,
                                 bool ownedAlike)
{
    const QByteArray shownUtf8 = work.shown ? work.ours.toUtf8() : QByteArray();
    const QByteArrayList ours
        = work.shown ? lists::utf8TextLineViews(shownUtf8) : lists::utf8FileLineViews(list.bytes);
    const QByteArrayList copyLines = lists::utf8FileLineViews(copy.bytes);
    lists::Utf8CopyMerge judged = lists::judgeConflictCopy(
        lists::VersionKeeper::copyBaseVersions(history, work.historyPath), ours, copyLines,
        list.bytes.size(), copy.bytes.size(), ownedAlike);
    work.verdict = judged.verdict;
    if (judged.verdict != lists::CopyVerdict::Merge)
        return;
    const QByteArray merged = lists::joinedByCrLf(judged.merge->lines, 2);
    judged = {};
    if (work.shown) {
        const QString text = lists::decodeUtf8(merged);
        work.change
            = lists::linesChange(text, lists::lineChanges(ours, lists::utf8TextLineViews(merged)));
        // Written here as the window would, unless another program changed the list since the
        // window read it: that is the window's to merge first.
        if (work.writable && list.bytes == work.known)
            work.written
                = lists::writeListFile(work.path, text, work.encoding, work.lineEnd, work.identity);
    } else {
        work.written = lists::writeListBytes(work.path, lists::listFileUtf8(merged, list.lineEnd),
                                             lists::Encoding::Utf8, list.identity);
        if (!work.written->ok)
            return;
    }
    const QByteArray before = work.shown ? shownUtf8 : lists::loadedUtf8(ours);
    lists::VersionKeeper::keepCopyMerge(history, now, work.historyPath, QByteArrayView(before),
                                        QByteArrayView(lists::loadedUtf8(copyLines)),
                                        QByteArrayView(merged));
}

void ConflictMerger::mergeAsText(Work &work, lists::VersionHistory &history, const QDateTime &now,
                                 const lists::ListFile &copyRead, const lists::ListFile &listRead,
                                 bool ownedAlike)
{
    const lists::ListFile copy = lists::parseListFile(copyRead.bytes, lists::ReadAs::Text);
    const lists::ListFile list
        = work.shown ? listRead : lists::parseListFile(listRead.bytes, lists::ReadAs::Text);
    const QStringList ours = work.shown ? lists::lineViews(work.ours) : lists::lineViewsOf(list);
    const QStringList copyLines = lists::lineViewsOf(copy);
    lists::CopyMerge judged = lists::judgeConflictCopy(
        lists::VersionKeeper::copyBases(history, work.historyPath), ours, copyLines,
        listRead.bytes.size(), copyRead.bytes.size(), ownedAlike);
    work.verdict = judged.verdict;
    if (judged.verdict != lists::CopyVerdict::Merge)
        return;
    const QString text = judged.merge->lines.join(QStringLiteral("\r\n"));
    judged.merge.reset();
    const QString before = work.shown ? work.ours : lists::loadedText(ours).text;
    if (work.shown) {
        work.change = lists::linesChange(work.ours, text);
        if (work.writable && listRead.bytes == work.known)
            work.written
                = lists::writeListFile(work.path, text, work.encoding, work.lineEnd, work.identity);
    } else {
        work.written = lists::writeListFile(work.path, text, listRead.encoding, listRead.lineEnd,
                                            listRead.identity);
        if (!work.written->ok)
            return;
    }
    lists::VersionKeeper::keepCopyMerge(history, now, work.historyPath, before,
                                        lists::loadedText(copyLines).text, text);
}

void ConflictMerger::mergeMade(Work &work)
{
    m_merging = false;
    const auto next = [this] { QTimer::singleShot(0, this, &ConflictMerger::mergeCopies); };
    if (work.shown)
        emit mergeUnderWay(false);
    if (!work.read) {
        next();
        return;
    }
    m_settled.insert(work.key);
    if (work.verdict != lists::CopyVerdict::Merge) {
        tellKeptApart(work.copyFileName, work.listFileName, work.verdict);
        next();
        return;
    }
    if (work.shown) {
        bool written = false;
        // The window wrote it, or could not: then the copy stays, to be merged again later.
        if (work.listFileName == m_list.fileName())
            emit shownListMerged(*work.change, work.written, &written);
        work.change.reset();
        if (!written) {
            m_settled.remove(work.key);
            next();
            return;
        }
    } else if (!work.written->ok) {
        emit notice(
            //: pt_BR: A cópia de conflito "%1" não pôde ser juntada à lista "%2": %3
            tr("The conflict copy \"%1\" could not be merged into the list \"%2\": %3")
                .arg(entryOf(work.copyFileName), entryOf(work.listFileName), work.written->error));
        m_settled.remove(work.key);
        next();
        return;
    }
    if (work.replaced)
        emit wroteOver(work.path, work.replaced, work.replacedRead);
    // Read again and moved on a thread of its own: a large copy is no wait for the window.
    m_merging = true;
    m_trashing = std::make_unique<Trashing>();
    Trashing &trashing = *m_trashing;
    trashing.copyFileName = work.copyFileName;
    trashing.listFileName = work.listFileName;
    trashing.shown = work.shown;
    trashing.thread.reset(QThread::create(
        [&trashing, copyPath = work.copyPath, copyBytes = std::move(work.copyBytes)] {
            trashing.outcome = trashIfUnchanged(copyPath, copyBytes);
        }));
    connect(trashing.thread.get(), &QThread::finished, this, &ConflictMerger::trashDone);
    trashing.thread->start();
}

void ConflictMerger::trashDone()
{
    if (!m_trashing)
        return;
    const std::unique_ptr<Trashing> trashing = std::move(m_trashing);
    trashing->thread->wait();
    m_merging = false;
    tellTrashed(trashing->outcome, trashing->copyFileName, trashing->listFileName, trashing->shown);
    m_changed = true;
    QTimer::singleShot(0, this, &ConflictMerger::mergeCopies);
}

void ConflictMerger::finish()
{
    if (m_merging && !m_trashing)
        (void)m_versions.history();
    trashDone();
}

ConflictMerger::~ConflictMerger()
{
    if (m_trashing)
        m_trashing->thread->wait();
}

void ConflictMerger::tellKeptApart(const QString &copyFileName, const QString &listFileName,
                                   lists::CopyVerdict verdict)
{
    const QString copy = entryOf(copyFileName);
    const QString list = entryOf(listFileName);
    switch (verdict) {
    case lists::CopyVerdict::Merge:
        return;
    case lists::CopyVerdict::NoBase:
        emit notice(
            //: pt_BR: "%1" é uma cópia de conflito da lista "%2" feita por uma ferramenta de
            //: sincronização, sem versão anterior sobre a qual juntá-las: fica como uma lista à
            //: parte, e o menu dela oferece juntá-la.
            tr("\"%1\" is a sync tool's conflict copy of the list \"%2\", with no earlier "
               "version to merge them over: it stays a list of its own, and its menu offers to "
               "merge it.")
                .arg(copy, list));
        return;
    case lists::CopyVerdict::NotOurs:
        emit notice(
            //: pt_BR: "%1" tem o nome de uma cópia de conflito da lista "%2", mas uma das duas
            //: pertence a outro usuário: não é juntada sozinha e fica como uma lista à parte; o
            //: menu dela oferece juntá-la.
            tr("\"%1\" is named as a conflict copy of the list \"%2\", but one of the two "
               "belongs to another user: it is not merged on its own and stays a list of its "
               "own; its menu offers to merge it.")
                .arg(copy, list));
        return;
    case lists::CopyVerdict::RemovesMost:
        emit notice(
            //: pt_BR: Juntar a cópia de conflito "%1" tiraria da lista "%2" mais do que
            //: deixaria: ela não é juntada sozinha e fica como uma lista à parte; o menu dela
            //: oferece juntá-la.
            tr("Merging the conflict copy \"%1\" would remove more of the list \"%2\" than it "
               "keeps: it is not merged on its own and stays a list of its own; its menu offers "
               "to merge it.")
                .arg(copy, list));
        return;
    case lists::CopyVerdict::TooLarge:
        emit notice(
            //: pt_BR: A cópia de conflito "%1" é muitas vezes maior que a lista "%2": não é
            //: juntada sozinha e fica como uma lista à parte; o menu dela oferece juntá-la.
            tr("The conflict copy \"%1\" is many times the size of the list \"%2\": it is not "
               "merged on its own and stays a list of its own; its menu offers to merge it.")
                .arg(copy, list));
        return;
    }
}

ConflictMerger::Trashed ConflictMerger::trashIfUnchanged(const QString &copyPath,
                                                         const QByteArray &copyBytes)
{
    // A copy changed meanwhile holds more than was merged: it stays.
    if (lists::readFileBytes(copyPath) != copyBytes)
        return {true, {}};
    return {false, platform::moveListToTrash(copyPath)};
}

bool ConflictMerger::trashCopy(const QString &copyFileName, const QString &listFileName,
                               const QByteArray &copyBytes, bool shown)
{
    return tellTrashed(trashIfUnchanged(m_list.pathOf(copyFileName), copyBytes), copyFileName,
                       listFileName, shown);
}

bool ConflictMerger::tellTrashed(const Trashed &outcome, const QString &copyFileName,
                                 const QString &listFileName, bool shown)
{
    if (outcome.changed) {
        emit notice(
            //: pt_BR: A cópia de conflito "%1" foi juntada à lista "%2", mas mudou desde
            //: então e continua como uma lista à parte.
            tr("The conflict copy \"%1\" was merged into the list \"%2\", but it changed since "
               "and stays a list of its own.")
                .arg(entryOf(copyFileName), entryOf(listFileName)));
        return false;
    }
    const platform::TrashResult &trashed = outcome.result;
    if (trashed.status == platform::TrashResult::Failed) {
        emit notice(
            //: pt_BR: A cópia de conflito "%1" foi juntada à lista "%2", mas não pôde ir para a
            //: lixeira (%3).
            tr("The conflict copy \"%1\" was merged into the list \"%2\", but it could not be "
               "moved to the trash (%3).")
                .arg(entryOf(copyFileName), entryOf(listFileName), trashed.error));
        return false;
    }
    if (shown)
        emit notice(
            //: pt_BR: A cópia de conflito "%1" foi juntada a esta lista e levada para a
            //: lixeira. Ctrl+Z desfaz a junção.
            tr("The conflict copy \"%1\" was merged into this list and moved to the trash. "
               "Ctrl+Z undoes the merge.")
                .arg(entryOf(copyFileName)));
    else
        emit notice(
            //: pt_BR: A cópia de conflito "%1" foi juntada à lista "%2" e levada para a
            //: lixeira.
            tr("The conflict copy \"%1\" was merged into the list \"%2\" and moved to the "
               "trash.")
                .arg(entryOf(copyFileName), entryOf(listFileName)));
    return true;
}

bool ConflictMerger::mergeByHand(const QString &copyFileName, const QString &copyText)
{
    const std::optional<QString> listFileName = listOfCopy(copyFileName);
    if (!listFileName)
        return false;
    const QString path = m_list.pathOf(*listFileName);
    const lists::ListFile list = lists::readListFile(path);
    if (!list.read || list.unwritable != lists::Unwritable::No) {
        emit notice(
            //: pt_BR: A lista "%1" não pode ser lida ou gravada agora.
            tr("The list \"%1\" cannot be read or written now.").arg(entryOf(*listFileName)));
        return false;
    }
    const QStringList copyLines = lists::linesOfText(copyText);
    const QString text = lists::addMissingLines(list.lines, copyLines).join(QStringLiteral("\r\n"));
    const lists::WriteResult written
        = lists::writeListFile(path, text, list.encoding, list.lineEnd, list.identity);
    if (!written.ok) {
        emit notice(tr("The conflict copy \"%1\" could not be merged into the list \"%2\": %3")
                        .arg(entryOf(copyFileName), entryOf(*listFileName), written.error));
        return false;
    }
    m_versions.keepCopyMerge(historyPath(*listFileName), lists::loadedText(list.lines).text,
                             copyText, text);
    // Only the user's own copy goes to the user's trash.
    const lists::ListFile copy = lists::readListFile(m_list.pathOf(copyFileName));
    if (copy.read && copy.identity.owner == ::geteuid()) {
        trashCopy(copyFileName, *listFileName, copy.bytes, false);
    } else if (copy.read) {
        emit notice(
            //: pt_BR: A cópia de conflito "%1" foi juntada à lista "%2"; ela pertence a outro
            //: usuário e fica onde está.
            tr("The conflict copy \"%1\" was merged into the list \"%2\"; it belongs to "
               "another user and stays where it is.")
                .arg(entryOf(copyFileName), entryOf(*listFileName)));
    }
    emit catalogueChanged();
    return true;
}
