#pragma once

namespace platform {

/** Runs pending timer and paint events, but no user input, so no second handler can start. */
void yieldToPendingEvents();

} // namespace platform
