#pragma once

#include "lists/encoding.h"
#include "lists/listfile.h"
#include "lists/listmodel.h"
#include "lists/outsidechanges.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QThread;

namespace lists {

/**
 * The regular file a list's name holds, kept open: what another program writes to it after it
 * was read, even once our write has put another file in its place, can still be read. Never
 * opened through a link, nor a FIFO or a device.
 */
class HeldFile
{
public:
    explicit HeldFile(const QString &path);
    ~HeldFile();
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    /** Whether our write went into this very file (one rewritten in place). */
    bool isEntry(const FileIdentity &identity) const
    {
        return identity.device == m_device && identity.inode == m_inode;
    }
    /** Its bytes now, from the start. */
    std::optional<QByteArray> read();
    /** Whether the name still holds this very file, unchanged since it was last read. */
    bool isAsRead(const QString &path) const;
    /**
     * Whether the name still holds this very file, and no other name does: a write replaces it
     * with a new one, and what is written to it meanwhile can still be read from it after.
     */
    bool isReplacedByWrite(const QString &path) const;
    /** Whether nothing was written to it since it was opened, or last read. */
    bool isUnchanged() const;

private:
    int m_fd;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    // When opened or last read: a write since changes one or both.
    qint64 m_readSize = -1;
    qint64 m_readChangeNs = -1;
};

/**
 * One round of merging another program's changes into the window's text, made on a thread of
 * its own so that the window goes on answering however large the list: the newest bytes read
 * from the file the window's write will replace, OutsideChanges' merge of them, and its write,
 * all-or-nothing as the window's own. The window applies the result; done() tells, on the
 * thread that made it, that it is ready.
 */
class OutsideMerge : public QObject
{
    Q_OBJECT

public:
    /** Copies of all the round works on, so that the window's thread may go on meanwhile. */
    struct Input
    {
        QString path;
        QByteArray known; // what the window last read or wrote there
        OutsideChangeList changes;
        QString ours; // the window's text
        Encoding encoding = Encoding::Utf8;
        LineEnd lineEnd = LineEnd::CrLf;
        // The file the round before held while the window wrote, and what it held then: what
        // the other program wrote to it since is the change to merge.
        std::shared_ptr<HeldFile> heldBefore;
        QByteArray readBefore;
        // Where the window last read or wrote the list, and whether it may be written.
        FileIdentity identity;
        bool writable = true;
    };
    struct Result
    {
        OutsideChangeList changes; // those merged, none where nothing came since
        std::shared_ptr<HeldFile> held;
        std::optional<QByteArray> read; // what it held as the round began
        OutsideChanges::Merge merge;
        // From the window's text to the merge's, none where it stays as it is.
        std::optional<LinesChange> shown;
        // The other program wrote again while the round was made: nothing written then.
        bool cameMeanwhile = false;
        // The merge written to the list's file, in the window's encoding and the merge's line
        // end, where it was merged as text.
        std::optional<WriteResult> written;
    };

    /** The round itself, on the thread that calls it. */
    static Result run(Input input);

    /** Starts the round on its thread. */
    explicit OutsideMerge(Input input, QObject *parent = nullptr);
    ~OutsideMerge() override;

    /** The result; waits for the round to end, which done() tells without a wait. */
    Result take();

signals:
    void done();

private:
    /** The round's merge and write, made on the UTF-8 bytes themselves. */
    static void mergeAsUtf8(const Input &input, const HeldFile &held, Result &result);

    Input m_input;
    Result m_result;
    std::unique_ptr<QThread> m_thread;
};

} // namespace lists
