/*
 * Merges outside changes into a list file in rounds, each taking up what reached the replaced file
 * during the one before. run() does the work on its caller's thread; an object runs it on a thread
 * of its own, started by the constructor. take() waits for that thread and moves the result out,
 * so it is good for one call.
 */
#include "lists/filemerge.h"

#include "lists/freedmemory.h"
#include "lists/listfile.h"

#include <QThread>

namespace lists {

FileMerge::Result FileMerge::run(const QString &path, OutsideChangeList changes, int rounds)
{
    Result result;
    for (int round = 0; round < rounds && !changes.isEmpty(); ++round) {
        // Held before the read, so that the file can still be read through it once the write has
        // put another in its place.
        const auto held = std::make_shared<HeldFile>(path);
        const ListFile file = readListFile(path);
        if (!file.exists || file.unwritable != Unwritable::No)
            return result;
        const OutsideChanges::Merge merge = OutsideChanges::mergeIntoFile(file, changes);
        const WriteResult written
            = writeListFile(path, merge.text, file.encoding, merge.lineEnd, file.identity);
        if (!written.ok) {
            result.error = written.error;
            return result;
        }
        changes.clear();
        // Written in place, or read from another file than the one held: nothing to follow.
        if (!held->isOpen() || held->isEntry(written.identity) || !held->isEntry(file.identity))
            return result;
        const std::optional<QByteArray> after = held->read();
        if (after && *after != file.bytes)
            changes.append({file.bytes, *after});
        result.replaced.append({held, after.value_or(file.bytes)});
    }
    // Empty unless the rounds ran out with changes left.
    result.rest = std::move(changes);
    return result;
}

FileMerge::FileMerge(const QString &path, OutsideChangeList changes, int rounds, QObject *parent)
    : QObject(parent)
    , m_path(path)
{
    // The result is the thread's alone until it ends; wait() orders what follows.
    m_thread.reset(QThread::create([this, changes = std::move(changes), rounds]() mutable {
        m_result = run(m_path, std::move(changes), rounds);
        giveBackFreedMemory();
    }));
    // Connected before the start, so that a quick merge cannot finish unheard.
    connect(m_thread.get(), &QThread::finished, this, &FileMerge::done);
    m_thread->start();
}

FileMerge::~FileMerge()
{
    // The thread uses m_path and m_result, so it must end before they are destroyed.
    m_thread->wait();
}

FileMerge::Result FileMerge::take()
{
    m_thread->wait();
    return std::move(m_result);
}

} // namespace lists
