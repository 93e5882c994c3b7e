#pragma once

#include <QString>

namespace help {

/** The instructions page: title, two line feeds, first paragraph, a line feed, second. */
QString helpText(bool portuguese);

} // namespace help
