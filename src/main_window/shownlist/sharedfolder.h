#pragma once

#include "lists/currentlist.h"
#include "lists/filemerge.h"
#include "lists/outsidechanges.h"
#include "lists/outsidemerge.h"
#include "lists/versionhistory.h"
#include "lists/versionkeeper.h"
#include "main_window/shownlist/showntext.h"
#include "platform/platform.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace lists {
class FolderWatcher;
}
class QTimer;

/**
 * The lists folder as other programs share it: follows what they change in it (the list
 * shown reloaded, or merged with the window's changes line by line and written at once, or
 * kept apart where it can no longer be merged as text, or written back when deleted, or
 * followed under a new name, as lists::OutsideChanges decides; the catalogue read again).
 * The window's text it writes back or keeps apart goes through ShownText, the list's one
 * owner. Each version of the list it reads or replaces is kept in the history. It tells the
 * window what happened by signals, never by a box that would take the keyboard from the
 * user's typing.
 */
class SharedFolder : public QObject
{
    Q_OBJECT

public:
    /**
     * `shown`: the text the window shows, which outside news waits for while it is busy, and
     * its write; `versions`: the earlier versions of the lists, kept as the folder reads.
     */
    SharedFolder(platform::Platform &platform, lists::CurrentList &list, ShownText &shown,
                 lists::VersionKeeper &versions);
    ~SharedFolder() override;

    /** The list just loaded is the one to follow. */
    void watchShownList();
    /** The list shown has been read again after reloaded(): followed from what was read. */
    void shownListReread();
    /** The folder is watched from now, before the catalogue first reads it. */
    void watchFolder();
    /** The catalogue has just been read from these files. */
    void catalogueRead(const QStringList &fileNames);
    /** Compares the folder at once, for folders that send no events. */
    void check();
    /** The same when the user comes back to the window, but the set of lists just read. */
    void checkOnReturn();
    /**
     * Before the list shown is written: its file compared, for folders that send no events,
     * and a merge under way (or one that comparison began) written first; a version that could
     * not be kept apart is kept now. False (and why) where the list may not be written over.
     */
    bool settleBeforeWrite(QString *error);
    /** The list shown has just been written with these bytes, by the window. */
    void written(const QByteArray &bytes);

    /** The file a write of the window's replaces, held while the write is made. */
    struct Replaced
    {
        std::shared_ptr<lists::HeldFile> file;
        QByteArray known; // what the window last read or wrote there
        lists::FileIdentity readFrom;
    };
    /** Holds the list shown's file, just before the window writes over it. */
    Replaced holdReplaced() const;
    /**
     * After the window's write: what another program wrote meanwhile to the file it replaced
     * is merged into the list shown.
     */
    void writtenOver(const Replaced &replaced, const lists::FileIdentity &written);
    /**
     * Another write replaced this file, held since it was read as `read`: what reached it
     * since, now and a moment later, is merged into its list.
     */
    void followReplaced(const QString &path, const std::shared_ptr<lists::HeldFile> &held,
                        const QByteArray &read);
    /**
     * The program ends, the list shown written: the changes still waiting are merged now,
     * into the window or else into the file.
     */
    void finish();

signals:
    /** The list's text has just been written with a merge. */
    void listStored();
    /**
     * The list shown changed in its file and holds nothing of the window's own: read it again
     * and show it, with no undo history, then tell shownListReread(), however long it took.
     */
    void reloaded(const QString &fileName);
    /** The list shown was deleted by another program and is to be read again, history gone. */
    void reloadAsked(const QString &fileName);
    /** The list shown was deleted by another program: no list is current any more. */
    void shownListGone();
    /**
     * The list shown was renamed elsewhere (a synced folder brings it as a delete and an add):
     * it goes on under the new name, with the text the window holds.
     */
    void shownListRenamed(const QString &fileName);
    /** The set of lists changed: the catalogue is read again, the list shown highlighted. */
    void catalogueChanged();
    /**
     * Another program's changes merged with the window's: the window shows this text now, as
     * one step that undo takes back; `taken` false where it cannot take it now.
     */
    void merged(const lists::LinesChange &change, bool *taken);
    /**
     * A large list's merge is being made off the window's thread (true), or is over: until it
     * is, nothing may change the list, as while it loads.
     */
    void mergeUnderWay(bool underWay);
    /** News for the window to show where it asks nothing (see Notice). */
    void told(const QString &text);

private:
    bool keepOutsideVersion(QString *error);
    /** The list shown as the window holds it now, for OutsideChanges to judge. */
    lists::ShownState shownState() const;
    /** Why a version is kept apart, in the language shown. */
    static QString apartReason(lists::OutsideChanges::Apart apart);
    void followOutsideChange(const QString &fileName, const QByteArray &bytes);
    /**
     * Merges the changes into the window's text (`shown`, where already made) and writes the
     * result at once; a large list in rounds made on a thread, until nothing more came while
     * the last was written.
     */
    void mergeOutside(const QString &fileName, lists::OutsideChangeList changes,
                      QString shown = {});
    /** One round over the window's text `ours`, after what the last round held, if any. */
    void mergeRound(lists::OutsideChangeList changes, const QString &ours,
                    std::shared_ptr<lists::HeldFile> heldBefore, const QByteArray &readBefore);
    void takeMergeRound();
    /** Ends a merge under way now, its result shown and written: then the list may be. */
    void finishMerge();
    /** The round's text shown and written. */
    void mergeRoundDone(lists::OutsideMerge::Result round);
    void endMerge();
    /**
     * Merges the changes a moment later, after those already waiting: into the window if the
     * list is still shown, else into its file.
     */
    void mergeLater(const QString &fileName, const lists::OutsideChangeList &changes, int delayMs);
    struct Waiting;
    void waitAt(const QString &fileName, const QString &path,
                const lists::OutsideChangeList &changes, int delayMs);
    void mergeWaiting();
    bool isShown(const Waiting &waiting) const;
    /** Where the changes waiting for that file are in the queue; -1 for none. */
    qsizetype waitingAt(const QString &path) const;
    /** The changes waiting for the list shown, in the order they came. */
    lists::OutsideChangeList takeWaiting(const QString &fileName);
    /** Those waiting for the list shown merged now, before the window writes over them. */
    void settleWaiting();
    /**
     * A file a write replaced, read once more a moment later: a program that opened it just
     * before the write may write to it just after.
     */
    void lookAgainLater(const QString &path, const std::shared_ptr<lists::HeldFile> &held,
                        const QByteArray &read);
    /** What reached the file since it was read as `read`, waiting to be merged; what it holds. */
    QByteArray mergeWhatCame(const QString &path, lists::HeldFile &held, const QByteArray &read);
    /** Into the file of a list the window has left, on a thread. */
    void mergeIntoFile(const Waiting &waiting);
    void takeFileMerge();
    QString mergedNotice(int overlaps) const;
    void keepApart(const QByteArray &bytes, const QString &why);
    /** Whether the text is in the list's history now. */
    bool keepVersion(const QString &text);
    QString shownListPath() const;
    /** Keeps the file's version; a large list's on a thread of its own, the window going on. */
    void keepFileVersion(const QByteArray &bytes);
    void followOutsideDeletion(const QString &fileName);
    /** The window's changes written again to the file another program deleted. */
    void writeBack();
    void followOutsideCatalogue();
    QString shownListName() const;
    /** The list that came since the one shown was, holding its bytes or those changed. */
    std::optional<QString> renamedShownList() const;

    platform::Platform &m_platform;
    lists::CurrentList &m_list;
    ShownText &m_shown;
    lists::FolderWatcher *m_watcher = nullptr;
    std::optional<QByteArray> m_unkeptOutside; // another program's version not yet kept
    QString m_unkeptWhy;                       // why it could not be merged
    bool m_toldWrittenBack = false;
    /** A merge under way, from its first round to its last. */
    struct Merging
    {
        QString fileName;
        QString path;
        bool inBackground = false; // rounds made on a thread, the window held meanwhile
        int round = 0;
        int redone = 0; // rounds made again, the file changed while they were made
        int overlaps = 0;
        bool shownChanged = false;
        QString ours; // the window's text the round merges into
        // The file the last write replaced, and what it held then.
        std::shared_ptr<lists::HeldFile> replaced;
        QByteArray replacedRead;
        std::unique_ptr<lists::OutsideMerge> work;
    };
    std::optional<Merging> m_merging;
    // The other program's newest version a merge took.
    QByteArray m_lastMerged;
    /** Another program's changes to a list, waiting for a merge under way or a load. */
    struct Waiting
    {
        QString fileName;
        QString path;
        lists::OutsideChangeList changes;
    };
    QList<Waiting> m_waiting; // one a file, in the order they came
    QTimer *m_waitingTimer = nullptr;
    std::unique_ptr<lists::FileMerge> m_fileMerge; // the one under way
    QStringList m_catalogue;                       // as last read
    QStringList m_catalogueShown;                  // when the list shown was loaded
    lists::VersionKeeper &m_versions;
};
