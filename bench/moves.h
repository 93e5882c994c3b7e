#pragma once

#include "figures.h"

namespace bench {

/**
 * A line moved out of a 10 MB list into another 10 MB list, beside a bare remove and a bare
 * append-write; and Sort A to Z of a 10 MB list and its write, beside std::sort of the same
 * keys and the same write.
 */
QList<Row> moveFigures(const Runs &runs);

} // namespace bench
