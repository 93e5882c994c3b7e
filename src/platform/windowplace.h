#pragma once

namespace platform {

/**
 * Whether the window system tells a window where it is. A Wayland client is never told, so a
 * place it read back would be made up.
 */
bool windowPlaceIsKnown();

} // namespace platform
