#pragma once

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace platform {

/**
 * The session bus as a later copy uses it to reach the window of the copy that holds its
 * folder. The program reaches it through a module of its own, loaded only once a window is
 * found to hold the folder, so that an `--add` with none never maps the bus's libraries.
 */
class WindowBus
{
public:
    virtual ~WindowBus() = default;

    /** Whether there is a session bus to ask. */
    virtual bool connected() const = 0;
    /**
     * Calls method of the window answering under busName, waiting at most timeoutMs and, while
     * that window is still starting, for as long as holding() tells that its copy is there.
     * The reply's arguments, or nothing where none came.
     */
    virtual std::optional<QVariantList> call(const QString &busName, const QString &method,
                                             const QVariantList &arguments, int timeoutMs,
                                             const std::function<bool()> &holding) const = 0;
};

/** The bus, reached when first needed; null with the reason in problem where it cannot be. */
using ReachWindowBus = std::function<const WindowBus *(QString *problem)>;

} // namespace platform
