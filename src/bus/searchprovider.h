#pragma once

#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace platform {

/**
 * The desktop's search over the lists (GNOME Shell's SearchProvider2 on the session bus):
 * the items of every list of the folder that hold all the terms, letter case and accents
 * aside, each named by its text and described by its list. A result activated shows its list
 * with the item selected, in the window open on the folder or in one started for it. Started
 * by the bus, it serves while it is asked and ends when idle.
 */
class SearchProvider final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")

public:
    /** `open` starts the program with these arguments, to show a list or the window. */
    SearchProvider(const QString &folder, std::function<void(const QStringList &)> open,
                   QObject *parent = nullptr);

    static QString busName();
    static QString objectPath();

signals:
    /** Nobody asked anything for a while. */
    void idle();

public slots:
    QStringList GetInitialResultSet(const QStringList &terms);
    QStringList GetSubsearchResultSet(const QStringList &previous, const QStringList &terms);
    QList<QVariantMap> GetResultMetas(const QStringList &ids);
    void ActivateResult(const QString &id, const QStringList &terms, uint timestamp);
    void LaunchSearch(const QStringList &terms, uint timestamp);

private:
    struct Found
    {
        QString fileName;
        qsizetype line = -1;
        QString text;
    };
    /** The result an id stands for, from the last answers or read again. */
    Found resultOf(const QString &id) const;
    void asked();
    /** Asks the folder's window to select the item, once it is on the bus. */
    void showInWindow(const Found &found);
    void windowCame(const QString &name);

    QString m_folder;
    std::function<void(const QStringList &)> m_open;
    QHash<QString, Found> m_found; // the last answer's, by id
    QTimer m_idle;
    QDBusServiceWatcher m_windowWatcher;
    std::optional<QDBusMessage> m_pending; // for the window started, once it answers
    QDeadlineTimer m_pendingUntil;
};

/** Serves the search on the session bus until idle; the program's exit code. */
int serveSearchProvider(int argc, char **argv);

} // namespace platform
