#include "main_window/accessibility.h"

#include "main_window/form1.h"

namespace accessibility {

void nameControls(Form1 &, bool)
{
}

} // namespace accessibility
