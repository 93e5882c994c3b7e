#pragma once

#include <QFont>

namespace platform {

/**
 * A font of the family the windows were designed with; where the system lacks it,
 * fontconfig's aliases pick a close sans-serif face.
 */
QFont designFont(const char *family, double points, bool bold);

} // namespace platform
