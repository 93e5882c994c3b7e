#pragma once

#include <QPoint>
#include <QRect>

namespace platform {

/** Screen pixels for a length in twips (1/1440 inch), at the screen's logical dpi. */
int twipsToPixels(double twips);
/** Twips for a length in screen pixels. */
double pixelsToTwips(int pixels);
/** A rectangle given as left, top, width and height in twips. */
QRect twipsRect(int left, int top, int width, int height);

} // namespace platform
