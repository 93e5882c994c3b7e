#pragma once

class Form1;

namespace accessibility {

/** Gives every control of the window its accessible name and tooltip in the language shown. */
void nameControls(Form1 &form, bool portuguese);

} // namespace accessibility
