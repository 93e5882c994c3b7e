/*
 * Builds an upright font of the given family, with sans-serif as the hint for a substitute.
 */
#include "platform/fonts.h"

namespace platform {

QFont designFont(const char *family, double points, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(false);
    return font;
}

} // namespace platform
