/*
 * Makes one pass over the event queue; user input stays queued for later.
 */
#include "platform/yield.h"

#include <QCoreApplication>

namespace platform {

void yieldToPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace platform
