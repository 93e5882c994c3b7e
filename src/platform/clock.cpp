#include "platform/clock.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QTimeZone>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace platform {

void Clock::watchJumps(QObject *, const std::function<void()> &) {}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

namespace {

constexpr char zoneFile[] = "/etc/localtime";

// What names the local time zone: where the zone file points, and when it was last replaced.
QString zoneSignature()
{
    const QFileInfo file(QString::fromLatin1(zoneFile));
    return file.symLinkTarget() + u'|' + QString::number(file.lastModified().toMSecsSinceEpoch());
}

/**
 * A real-time timer set a year ahead with TFD_TIMER_CANCEL_ON_SET: the kernel cancels it, and
 * wakes its reader, whenever the clock is set, by hand, by NTP's steps or on resume. The folder
 * of the zone file tells of a new time zone.
 */
class JumpWatcher final : public QObject
{
public:
    JumpWatcher(QObject *context, std::function<void()> changed)
        : QObject(context)
        , m_changed(std::move(changed))
        , m_zone(zoneSignature())
    {
        m_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (m_fd >= 0 && arm()) {
            auto *notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
            connect(notifier, &QSocketNotifier::activated, this, &JumpWatcher::woken);
        }
        auto *zones = new QFileSystemWatcher(this);
        zones->addPath(QFileInfo(QString::fromLatin1(zoneFile)).absolutePath());
        connect(zones, &QFileSystemWatcher::directoryChanged, this, [this] {
            const QString zone = zoneSignature();
            if (zone == m_zone)
                return;
            m_zone = zone;
            m_changed();
        });
    }
    ~JumpWatcher() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    bool arm()
    {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        itimerspec when{};
        when.it_value.tv_sec = now.tv_sec + 365 * 24 * 3600;
        return timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr)
               == 0;
    }
    void woken()
    {
        std::uint64_t expired = 0;
        const ssize_t got = ::read(m_fd, &expired, sizeof expired);
        const bool jumped = got < 0 && errno == ECANCELED;
        arm();
        if (jumped)
            m_changed();
    }

    std::function<void()> m_changed;
    QString m_zone;
    int m_fd = -1;
};

} // namespace

void SystemClock::watchJumps(QObject *context, const std::function<void()> &changed)
{
    new JumpWatcher(context, changed);
}

} // namespace platform
