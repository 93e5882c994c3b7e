#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

class QObject;

namespace platform {

/** The present moment; tests set it. */
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    /**
     * Calls `changed` whenever the time shown would jump: the system's clock set, a resume
     * from suspend, another time zone. Ends with `context`. A clock that never jumps, as
     * this default, never calls it.
     */
    virtual void watchJumps(QObject *context, const std::function<void()> &changed);
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
    /** Woken by the kernel when the clock is set (a timer cancelled on it), not by polling. */
    void watchJumps(QObject *context, const std::function<void()> &changed) override;
};

} // namespace platform
