#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

class QThread;

namespace lists {

/** The bytes of a regular file, or nothing when it is missing, not a file or unreadable. */
std::optional<QByteArray> readFileBytes(const QString &path);

/** How long the watcher waits; the tests shorten it. */
struct WatchTiming
{
    int settleMs = 500;       // after the last event of a burst
    int latestMs = 2000;      // after its first event, however long the burst goes on
    int vanishGraceMs = 3000; // for a deleted file to come back
};

/**
 * Tells what other programs changed in the list folder: the set of lists, and the content of
 * the list shown. Bursts of events settle first (half a second after the last one, two
 * seconds after the first at most); then each signal is sent at most once. A file that
 * keeps its content is never a change, so neither a touch nor the window's own write (the
 * window reports the bytes it wrote) is reported. There is no polling: folders that send no
 * events are compared when the window calls check(). The times are WatchTiming's.
 */
class FolderWatcher : public QObject
{
    Q_OBJECT

public:
    explicit FolderWatcher(QObject *parent = nullptr);
    explicit FolderWatcher(const WatchTiming &timing, QObject *parent = nullptr);
    ~FolderWatcher() override;

    /**
     * A shown file this large is read and compared on a thread of its own where nothing waits
     * for the answer (a burst of events settled), so that the window goes on.
     */
    static constexpr qint64 readAsideBytes = 1024 * 1024;

    /** Watches this folder; no list is shown, and its lists as they are now are known. */
    void setFolder(const QString &path);
    /** The same, with the folder's lists just read, in FileList's order. */
    void setFolder(const QString &path, const QStringList &knownCatalogue);
    /**
     * Watches this folder before its lists are read, so that the read which follows (told by
     * setKnownCatalogue()) misses no change and needs no second one.
     */
    void watchFolder(const QString &path);
    QString folder() const { return m_folder; }
    /**
     * The list shown: its bare file name in the folder (empty for none) and the bytes it was
     * loaded from (empty for a file that was missing or could not be read).
     */
    void setShownFile(const QString &fileName, const QByteArray &knownBytes);
    QString shownFile() const { return m_shownFile; }
    /** The bytes the window has just written to the shown file. */
    void setKnownBytes(const QByteArray &bytes);
    /**
     * The list files the catalogue shows now, in FileList's order, so that the window's own
     * change is not news.
     */
    void setKnownCatalogue(const QStringList &fileNames);

public slots:
    /** Compares at once, sending any signal before it returns. */
    void check();
    /** As check(), but the set of lists only if it was not read within the settle time. */
    void checkUnlessFresh();
    /** Compares the shown file at once: what a write over it must know first. */
    void checkShownFile();

signals:
    /** Lists were added, removed or renamed; the catalogue should be read again. */
    void catalogueChanged();
    /** The shown file now holds other bytes than the ones last known (which they become). */
    void shownFileChanged(const QByteArray &newBytes);
    /** The shown file has been gone for the whole grace period. */
    void shownFileVanished();

private:
    /** Whether a large shown file may be compared aside, the answer coming later. */
    enum class Answer { Now, Later };
    void eventArrived();
    void compare(Answer answer);
    void compareCatalogue();
    void compareShownFile(bool graceOver, Answer answer = Answer::Now);
    void readAside(const QString &path);
    void readAsideDone();
    void know(QByteArray bytes);
    void rearm();
    QStringList listFiles() const;
    QString shownPath() const;

    WatchTiming m_timing;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QTimer m_grace;
    QElapsedTimer m_firstPending;
    QString m_folder;
    QString m_shownFile;
    QByteArray m_known;
    bool m_shownPresent = false; // the file was there when last looked at or written
    QStringList m_catalogue;     // in FileList's order
    QElapsedTimer m_catalogueRead;
    bool m_folderChanged = false; // the set of lists may differ from m_catalogue
    quint64 m_knownVersion = 0;   // changes with m_known and the shown file
    // The shown file read aside: by m_reading alone until it ends.
    struct ReadAside
    {
        QString path;
        QByteArray known;
        quint64 knownVersion = 0;
        std::optional<QByteArray> changed; // the file's bytes, where they differ from known
    };
    ReadAside m_aside;
    std::unique_ptr<QThread> m_reading;
    bool m_compareAgain = false; // an event came while the file was read aside
};

} // namespace lists
