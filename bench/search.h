#pragma once

#include "figures.h"

namespace bench {

/**
 * Finding a text in every list of a folder, 1,000 lists of 10 KB and 10 of 10 MB, beside a
 * bare read of the same files and a search of their text ignoring letter case.
 */
QList<Row> searchFigures(const Runs &runs);
/**
 * The desktop's search (`molvane --search-provider`) over 1,000 lists of 10 KB, asked over a
 * session bus of its own as the shell asks: running, and started by the call.
 */
QList<Row> providerFigures(const Runs &runs);

} // namespace bench
