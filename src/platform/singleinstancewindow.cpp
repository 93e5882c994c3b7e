#include "app/singleinstance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <utility>

// The first copy's side, which needs the window; later copies and `--add` need Qt Core alone.

namespace platform {

namespace {

/** The first copy's window as the session bus shows it to later copies. */
class WindowOnBus final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", MOLVANE_WINDOW_INTERFACE)

public:
    WindowOnBus(QWidget *window, SingleInstance::Requests requests, QObject *parent)
        : QObject(parent)
        , m_window(window)
        , m_requests(std::move(requests))
    {
    }
    ~WindowOnBus() override
    {
        if (m_busName.isEmpty())
            return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(m_busName);
        bus.unregisterObject(SingleInstance::objectPath());
    }

    /** Takes the name, once the object answers there; false where the bus refuses either. */
    bool offer(const QString &busName)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The object first: a later copy waits for the name, and then calls at once.
        if (!bus.registerObject(SingleInstance::objectPath(), this,
                                QDBusConnection::ExportScriptableSlots))
            return false;
        if (!bus.registerService(busName)) {
            bus.unregisterObject(SingleInstance::objectPath());
            return false;
        }
        m_busName = busName;
        return true;
    }

public slots:
    /** Brings the window to the front; false where the desktop does not let it. */
    Q_SCRIPTABLE bool Raise()
    {
        if (!m_window)
            return false;
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        // A box the window is waiting for must not hide behind it.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            modal->raise();
            modal->activateWindow();
        }
        // Wayland lets no program take the focus by itself; the later copy says so.
        return !QGuiApplication::platformName().startsWith(u"wayland");
    }

    /** Shows the list file of that name, then comes to the front. */
    Q_SCRIPTABLE bool ShowList(const QString &fileName)
    {
        if (!m_window || !m_requests.show)
            return false;
        const bool shown = m_requests.show(fileName);
        return Raise() && shown;
    }

    /** Shows the list file with the item found at `line`, whose text was `text`, selected. */
    Q_SCRIPTABLE bool ShowItem(const QString &fileName, qlonglong line, const QString &text)
    {
        if (!m_window || !m_requests.showItem)
            return false;
        const bool shown = m_requests.showItem(fileName, qsizetype(line), text);
        return Raise() && shown;
    }

    /** Adds an item to a list as Add does; an OutsideAdd::Status, and a reason in message. */
    Q_SCRIPTABLE int AddItem(const QString &listName, const QString &item, QString &message)
    {
        if (!m_window || !m_requests.add)
            return OutsideAdd::Unreached;
        // Closed, the window has written its list for the last time, and an item it took now
        // would be lost: the later copy asks again, and writes it itself once this one is gone.
        if (!m_window->isVisible())
            return OutsideAdd::Busy;
        const OutsideAdd answer = m_requests.add(listName, item);
        message = answer.message;
        return answer.status;
    }

private:
    QPointer<QWidget> m_window;
    SingleInstance::Requests m_requests;
    QString m_busName; // once taken
};

} // namespace

void SingleInstance::serve(QWidget *window, Requests requests)
{
    if (!m_first || m_server)
        return;
    // Without a session bus the lock alone keeps later copies out.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    auto server = std::make_unique<WindowOnBus>(window, std::move(requests), this);
    if (server->offer(m_busName))
        m_server = server.release();
}

} // namespace platform

#include "singleinstancewindow.moc"
