#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;
class QWidget;

namespace platform {

/**
 * One copy of the program per list directory, so that two windows never overwrite each
 * other's lists. The first copy holds a lock file in the directory (a lock left by a copy
 * that was killed counts as free) and listens; a later copy asks it to come to the front.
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
    /** The lock file's name inside the list directory. */
    static QString lockFileName();
    /** The local socket the first copy listens on, one per user and directory. */
    static QString serverName(const QString &listDirectory);

private:
    void answer();

    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    QWidget *m_window = nullptr;
    bool m_first = true;
};

} // namespace platform
