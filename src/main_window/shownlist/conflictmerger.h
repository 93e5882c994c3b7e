#pragma once

#include "lists/conflictcopies.h"
#include "lists/currentlist.h"
#include "lists/versionkeeper.h"
#include "main_window/shownlist/showntext.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

/**
 * Sync tools' conflict copies of the lists, merged back into their lists. A copy that turns up
 * in the folder is merged into its list over the earlier version that fits both best, the list
 * written, and the copy moved to the trash. The list shown takes the merge as one change that
 * Ctrl+Z undoes. A copy with no version to merge over, one of another user's, one whose merge
 * would remove most of the list and one many times its size stay lists of their own, which the
 * user may merge by hand: its lines missing from the list are added at their places. Nothing
 * here asks the user; what happened, and why, is told by notice().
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

signals:
    /** Something to tell the user, in a line that never takes the keyboard. */
    void notice(const QString &text);
    /** The list shown takes this text as one undoable change, and is written. */
    void shownListMerged(const QString &text);
    /** Lists were written or moved to the trash: the catalogue is read again. */
    void catalogueChanged();

private:
    void mergeCopies();
    /** Merges one copy; true when the folder changed. */
    bool mergeCopy(const QString &copyFileName, const QString &listFileName);
    /** Tells why a copy stays a list of its own. */
    void tellKeptApart(const QString &copyFileName, const QString &listFileName,
                       lists::CopyVerdict verdict);
    bool trashCopy(const QString &copyFileName, const QString &listFileName,
                   const QByteArray &copyBytes, bool shown);

    lists::VersionKeeper &m_versions;
    lists::CurrentList &m_list;
    const ShownText &m_shown;
    QStringList m_files;
    bool m_scheduled = false;
    QSet<QString> m_settled; // copies merged or left as lists, by name and content
};
