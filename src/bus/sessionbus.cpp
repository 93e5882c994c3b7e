/*
 * Calls a method on whichever process owns a given session bus name, and blocks until a reply, an
 * error or the time limit. The same message is sent again every 50 ms while the name has no owner
 * and holding() answers true; another error ends the wait at once.
 */
#include "bus/sessionbus.h"

#include "app/singleinstance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QThread>

namespace bus {

namespace {

class SessionBus final : public platform::WindowBus
{
public:
    bool connected() const override { return QDBusConnection::sessionBus().isConnected(); }

    std::optional<QVariantList> call(const QString &busName, const QString &method,
                                     const QVariantList &arguments, int timeoutMs,
                                     const std::function<bool()> &holding) const override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QDBusMessage call
            = QDBusMessage::createMethodCall(busName, platform::SingleInstance::objectPath(),
                                             platform::SingleInstance::interfaceName(), method);
        call.setArguments(arguments);
        // Keeps the bus from starting a service for an unowned name, so the call fails with an
        // error the loop can wait out.
        call.setAutoStartService(false);
        const QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            const qint64 remaining = deadline.remainingTime();
            if (!bus.isConnected() || remaining <= 0)
                return std::nullopt;
            // Each try may block only for what is left of the whole limit: of 1000 ms with 300
            // spent, 700.
            const QDBusMessage reply = bus.call(call, QDBus::Block, int(remaining));
            if (reply.type() == QDBusMessage::ReplyMessage)
                return reply.arguments();
            // The first copy may still be building its window; it takes the name after that.
            const QString error = reply.errorName();
            if ((error != u"org.freedesktop.DBus.Error.NameHasNoOwner"
                 && error != u"org.freedesktop.DBus.Error.ServiceUnknown")
                || !holding())
                return std::nullopt;
            QThread::msleep(50);
        }
    }
};

} // namespace

const platform::WindowBus &sessionBus()
{
    // Built at the first call and kept until the program ends, so the reference stays good for
    // callers.
    static const SessionBus bus;
    return bus;
}

} // namespace bus
