#pragma once

#include <QString>

class QPrinter;

namespace printlayout {

/** Lays the header line and the list text out on the printer's pages; false if it could not start. */
bool printList(QPrinter &printer, const QString &header, const QString &listText);

} // namespace printlayout
