#pragma once

#include <QColor>

namespace platform {

/** The contrast that text of ordinary size needs against what lies behind it. */
constexpr double readableContrast = 4.5;
/**
 * A margin over it, for small or thin type, which is drawn lighter than its nominal colour
 * once smoothed.
 */
constexpr double comfortableContrast = 5.0;

/** The colour's relative luminance, 0 for black to 1 for white. */
double relativeLuminance(const QColor &colour);
/** From 1 (the same luminance) to 21 (black against white), either way round. */
double contrastRatio(const QColor &a, const QColor &b);
/**
 * The colour itself where it reads against the background; otherwise the colour moved just
 * far enough towards black or white, whichever stands out more from the background.
 */
QColor legibleOn(const QColor &colour, const QColor &background, double ratio = readableContrast);

} // namespace platform
