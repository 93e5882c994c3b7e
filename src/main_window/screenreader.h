#pragma once

class QWidget;

namespace screenreader {

/**
 * Shows the main window to screen readers as a window named by its title, without the
 * decorations, and with the help page only while it is uncovered; its notice line and its
 * announcer as notifications.
 */
void exposeMainWindow();

} // namespace screenreader
