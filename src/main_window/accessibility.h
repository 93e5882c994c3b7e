#pragma once

class QWidget;

namespace accessibility {

/** Gives every control of the main window, found by its designer name, its accessible name and
 * tooltip in the language shown. */
void nameControls(QWidget &window, bool portuguese);

} // namespace accessibility
