#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform {

/** What became of a request to open a target. */
struct ShellAnswer
{
    /** Above 32 the target was opened; 32 or less it was not, and the number says why. */
    int result = 0;
    /** Non-zero when the shell itself broke down before it could answer; errorText says how. */
    int error = 0;
    QString errorText;
};

/**
 * Opens a web or mail address in the user's default program, answering in the old shell
 * convention (2: nothing can open it, 29: the program refused it, 31: no program for it).
 * Opening never waits: the answer arrives later through the callback, or at once when there
 * is nothing to wait for. With an owner, no answer arrives once the owner is gone.
 */
class Shell
{
public:
    using Answered = std::function<void(const ShellAnswer &)>;

    virtual ~Shell() = default;
    virtual void open(QWidget *owner, const QString &target, Answered answered = {}) = 0;
};

/** Hands the target to xdg-open, which reports why it failed; without it, to Qt's services. */
class DesktopShell final : public Shell
{
public:
    /** waitMs: how long xdg-open may run before the target counts as opened. */
    explicit DesktopShell(int waitMs = 3000)
        : m_waitMs(waitMs)
    {
    }
    void open(QWidget *owner, const QString &target, Answered answered = {}) override;

private:
    int m_waitMs;
};

} // namespace platform
