#pragma once

#include "figures.h"

namespace bench {

/**
 * Finding a text in every list of a folder, 1,000 lists of 10 KB and 10 of 10 MB, beside a
 * bare read of the same files and a search of their text ignoring letter case.
 */
QList<Row> searchFigures(const Runs &runs);

} // namespace bench
