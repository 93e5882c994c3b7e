#pragma once

#include "app/windowbus.h"

namespace bus {

/** The session bus itself, as the copies that link its library reach a window over it. */
const platform::WindowBus &sessionBus();

} // namespace bus
