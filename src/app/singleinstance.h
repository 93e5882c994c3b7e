#pragma once

#include "app/windowbus.h"
#include "lists/descriptor.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Q_CLASSINFO takes a literal only, and the calling side must name the same interface; it is
// the application id followed by ".Window".
#define MOLVANE_WINDOW_INTERFACE "example.harvolt.molvane.Window"

class QLockFile;
class QWidget;

namespace platform {

/** How a copy's window answered an item sent to it from outside. */
struct OutsideAdd
{
    enum Status {
        Added,
        Refused,  // message says why, in the window's language
        NoList,   // no list of that name
        Busy,     // a list is being read: ask again in a moment
        Unreached // no window answered on the bus
    } status
        = Unreached;
    QString message;
};

/**
 * One copy of the program per list directory, so that two windows never overwrite each
 * other's lists. The first copy holds a lock of the directory (a lock left by a copy that was
 * killed counts as free) and offers its window on the session bus; a later copy asks it there
 * to come to the front, to show a list or to add an item. The lock lives in the per-user
 * runtime directory where that is the user's own, else in a folder of the user's own under the
 * state folder, and is named by the directory's device and inode, so that every path to one
 * folder (a link, a bind mount) leads to the same copy. Nothing is written into the list
 * directory, which may be shared with other machines.
 */
class SingleInstance final : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &listDirectory, QObject *parent = nullptr);
    ~SingleInstance() override;

    /** True unless another running copy holds the directory. */
    bool isFirst() const { return m_first; }
    /** In a later copy: whether the copy that holds the lock is a window (not `--add`). */
    bool heldByWindow() const;

    /** What the first copy's window does when later copies ask. */
    struct Requests
    {
        std::function<OutsideAdd(const QString &listName, const QString &item)> add;
        std::function<bool(const QString &fileName)> show; // shows the list; false if it can't
        // Shows the list with the item found at that line selected; false if it can't.
        std::function<bool(const QString &fileName, qsizetype line, const QString &text)> showItem;
    };
    /** In the first copy: brings the window to the front whenever a later copy asks. */
    void serve(QWidget *window, Requests requests = {});
    /** In a later copy: true when the first copy brought its window to the front. */
    bool askFirstToShow(const WindowBus &bus, int timeoutMs = 5000) const;
    /** The same, with the given list file shown first. */
    bool askFirstToShowList(const WindowBus &bus, const QString &fileName,
                            int timeoutMs = 5000) const;
    /**
     * In a later copy: gives an item to the first copy's window, waiting at most timeoutMs,
     * long enough for a window that is busy a while: an item asked again after a call that
     * timed out could be added twice.
     */
    OutsideAdd askFirstToAdd(const WindowBus &bus, const QString &listName, const QString &item,
                             int timeoutMs = 25000) const;

    /** What a later copy says when the first one could not come to the front. */
    static QString alreadyOpenMessage();
    /** The lock that guards listDirectory, one per user and directory; made where missing. */
    static QString lockFilePath(const QString &listDirectory);
    /** Its name alone, which names the directory wherever the lock lives. */
    static QString lockFileName(const QString &listDirectory);
    /** The session bus name under which the first copy for listDirectory answers. */
    static QString busName(const QString &listDirectory);
    /** The object and interface of that copy's window on the bus. */
    static QString objectPath();
    static QString interfaceName();

    /**
     * Where no session bus address is set, names the one the session's runtime folder holds,
     * or else an address that reaches nothing: the D-Bus library would otherwise launch a bus
     * of its own, which outlives the program. Call before any connection is made.
     */
    static void preventBusAutolaunch();

private:
    /** In a later copy: whether the copy that held the lock when this one looked still does. */
    bool holderRunning() const;

    QString m_busName;
    std::unique_ptr<QLockFile> m_lock;
    lists::Descriptor m_taken; // the lock file this copy made itself, and its name
    QByteArray m_takenPath;
    QObject *m_server = nullptr;
    bool m_first = true;
    qint64 m_holder = 0; // in a later copy: the process that held the lock
};

} // namespace platform
