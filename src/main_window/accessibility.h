#pragma once

class QWidget;

namespace accessibility {

/**
 * Gives every control of the main window, found by its designer name, its spoken name and
 * tooltip in the language in place: a captioned control is spoken as its caption reads, a
 * picture button by what its picture stands for, and each tooltip shows the button's keys.
 */
void nameControls(QWidget &window);

} // namespace accessibility
