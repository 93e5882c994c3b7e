#pragma once

#include "figures.h"

namespace bench {

/**
 * Merging a large list that both sides changed in a few scattered places, beside dtl's plain
 * diff of the same texts; and how the merge grows with the list.
 */
QList<Row> mergeFigures(const Runs &runs);

} // namespace bench
