#pragma once

#include <QString>

class QPrinter;

namespace printlayout {

/**
 * Prints the header line and the list text as one document: the header at 200, 400 twips in
 * the printer's font, a blank line at 1000, then the list's lines in 8-point MS Sans Serif at
 * x 0 (done items struck through), wrapped at the printable area's right edge and going on to new
 * pages as needed. The origin lies 700 twips inside the paper's left edge and 400 below its top.
 * False when the printer could not start or finish the document.
 */
bool printList(QPrinter &printer, const QString &header, const QString &listText);

} // namespace printlayout
