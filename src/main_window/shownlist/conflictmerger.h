#pragma once

#include "lists/conflictcopies.h"
#include "lists/currentlist.h"
#include "lists/listmodel.h"
#include "lists/outsidemerge.h"
#include "lists/versionkeeper.h"
#include "main_window/shownlist/showntext.h"
#include "platform/trash.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QThread;

/**
 * Sync tools' conflict copies of the lists, merged back into their lists. A copy that turns up
 * in the folder is merged into its list over the earlier version that fits both best, the list
 * written, and the copy moved to the trash. The list shown takes the merge as one change that
 * Ctrl+Z undoes. A copy with no version to merge over, one of another user's, one whose merge
 * would remove most of the list and one many times its size stay lists of their own, which the
 * user may merge by hand: its lines missing from the list are added at their places. Nothing
 * here asks the user; what happened, and why, is told by notice().
 *
 * A copy is read, its base chosen and the merge made on the history's thread, one copy at a
 * time; while the list shown takes part, mergeUnderWay() holds the commands that change it.
 */
class ConflictMerger : public QObject
{
    Q_OBJECT

public:
    /**
     * `versions`: the earlier versions of the lists, the ones the folder keeps as it reads;
     * `shown`: the text the window shows, and whether a load or a switch is under way.
     */
    ConflictMerger(lists::VersionKeeper &versions, lists::CurrentList &list, const ShownText &shown,
                   QObject *parent = nullptr);
    ~ConflictMerger() override;

    lists::VersionHistory &history() { return m_versions.history(); }
    /** The path by which a list file of the folder is known in the history. */
    QString historyPath(const QString &fileName) const;

    /** A list of the folder was renamed: its history follows it. */
    void listRenamed(const QString &fromFileName, const QString &toFileName);
    /** The catalogue has just been read from these files: copies among them are merged. */
    void catalogueRead(const QStringList &fileNames);
    /** The list of the folder a file is a conflict copy of, when it is one and the list is there.
     */
    std::optional<QString> listOfCopy(const QString &fileName) const;
    /**
     * Adds the lines of a copy's text that its list lacks at their places, writes the list and
     * moves the copy to the trash; true once the list is written.
     */
    bool mergeByHand(const QString &copyFileName, const QString &copyText);
    /** Before the window ends: the merge under way shown and written, its copy in the trash. */
    void finish();

signals:
    /** Something to tell the user, in a line that never takes the keyboard. */
    void notice(const QString &text);
    /**
     * The list shown takes this change as one step that undo takes back, and is written, where
     * the merge's thread has not written it already; `stored` false where it could not take it
     * or be written now.
     */
    void shownListMerged(const lists::LinesChange &change,
                         const std::optional<lists::WriteResult> &written, bool *stored);
    /** The list shown is being merged with a copy (true), or is no more: as while it loads. */
    void mergeUnderWay(bool underWay);
    /** Lists were written or moved to the trash: the catalogue is read again. */
    void catalogueChanged();
    /**
     * A merge's write replaced this file of a list, held since it was read as `read`: what
     * another program writes to it meanwhile is for the list too.
     */
    void wroteOver(const QString &path, const std::shared_ptr<lists::HeldFile> &replaced,
                   const QByteArray &read);

private:
    /** What the history's thread made of one copy. */
    struct Work
    {
        QString copyFileName;
        QString listFileName;
        QString copyPath;
        QString path;        // the list's
        QString historyPath; // the list's, in the history
        bool shown = false;  // the list shown, merged with the window's text
        QString ours;        // that text
        // What the window last read or wrote there, and how it writes the list.
        QByteArray known;
        lists::Encoding encoding = lists::Encoding::Utf8;
        lists::LineEnd lineEnd = lists::LineEnd::CrLf;
        lists::FileIdentity identity;
        bool writable = false;
        QSet<QString> settled;
        // What came of it.
        QString key;
        bool read = false; // both read, the copy not settled before
        lists::CopyVerdict verdict = lists::CopyVerdict::NoBase;
        QByteArray copyBytes;
        std::optional<lists::LinesChange> change;  // the merge, against ours where shown
        std::optional<lists::WriteResult> written; // the list written there
        std::shared_ptr<lists::HeldFile> replaced; // the file that write replaced, as read
        QByteArray replacedRead;
    };

    void mergeCopies();
    /** Starts the merge of one copy; false where it needs none. */
    bool startMerge(const QString &copyFileName, const QString &listFileName);
    static void makeMerge(Work &work, lists::VersionHistory &history, const QDateTime &now);
    /** The merge of a UTF-8 copy into a UTF-8 list, made on their bytes. */
    static void mergeAsUtf8(Work &work, lists::VersionHistory &history, const QDateTime &now,
                            const lists::ListFile &copy, const lists::ListFile &list,
                            bool ownedAlike);
    /** The merge of any other, made on their decoded texts. */
    static void mergeAsText(Work &work, lists::VersionHistory &history, const QDateTime &now,
                            const lists::ListFile &copy, const lists::ListFile &list,
                            bool ownedAlike);
    /** The copy's merge made: shown or written, the copy trashed, the next one begun. */
    void mergeMade(Work &work);
    /** Tells why a copy stays a list of its own. */
    void tellKeptApart(const QString &copyFileName, const QString &listFileName,
                       lists::CopyVerdict verdict);
    bool trashCopy(const QString &copyFileName, const QString &listFileName,
                   const QByteArray &copyBytes, bool shown);
    /** A merged copy moved to the trash, unless it changed since it was read. */
    struct Trashed
    {
        bool changed = false;
        platform::TrashResult result;
    };
    static Trashed trashIfUnchanged(const QString &copyPath, const QByteArray &copyBytes);
    /** Tells what became of a merged copy; true where it is in the trash. */
    bool tellTrashed(const Trashed &outcome, const QString &copyFileName,
                     const QString &listFileName, bool shown);

    lists::VersionKeeper &m_versions;
    lists::CurrentList &m_list;
    const ShownText &m_shown;
    QStringList m_files;
    bool m_scheduled = false;
    bool m_merging = false;  // a copy's merge under way on the history's thread
    bool m_changed = false;  // lists written or trashed since the catalogue was last read
    QSet<QString> m_settled; // copies merged or left as lists, by name and content
    // A merged copy being moved to the trash on a thread, and what became of it.
    struct Trashing
    {
        std::unique_ptr<QThread> thread;
        QString copyFileName;
        QString listFileName;
        bool shown = false;
        Trashed outcome; // the thread's until it ends
    };
    std::unique_ptr<Trashing> m_trashing;
    void trashDone();
};
