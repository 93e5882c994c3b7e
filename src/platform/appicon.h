#pragma once

#include <QIcon>

namespace platform {

/**
 * The program's icon in the sizes the desktop asks for, drawn from its SVG picture once, so
 * that no icon-engine plugin is loaded for it.
 */
QIcon applicationIcon();

} // namespace platform
