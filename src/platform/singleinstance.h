#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLockFile;
class QWidget;

namespace platform {

/**
 * One copy of the program per list directory, so that two windows never overwrite each
 * other's lists. The first copy holds a lock in the per-user runtime directory (a lock left
 * by a copy that was killed counts as free) and offers its window on the session bus; a
 * later copy asks it there to come to the front. Nothing is written into the list directory,
 * which may be shared with other machines.
 */
class SingleInstance final : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &listDirectory, QObject *parent = nullptr);
    ~SingleInstance() override;

    /** True unless another running copy holds the directory. */
    bool isFirst() const { return m_first; }
    /** In the first copy: brings the window to the front whenever a later copy asks. */
    void serve(QWidget *window);
    /** In a later copy: true when the first copy brought its window to the front. */
    bool askFirstToShow(int timeoutMs = 5000) const;

    /** What a later copy says when the first one could not come to the front. */
    static QString alreadyOpenMessage();
    /** The lock that guards listDirectory, one per user and directory. */
    static QString lockFilePath(const QString &listDirectory);
    /** The session bus name under which the first copy for listDirectory answers. */
    static QString busName(const QString &listDirectory);
    /** The object and interface of that copy's window on the bus. */
    static QString objectPath();
    static QString interfaceName();

private:
    QString m_busName;
    std::unique_ptr<QLockFile> m_lock;
    QObject *m_server = nullptr;
    bool m_first = true;
};

} // namespace platform
