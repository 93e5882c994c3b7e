#pragma once

#include "main_window/language.h"

#include <QString>

class QWidget;

namespace platform {
class Dialogs;
class Printer;
} // namespace platform

namespace printing {

/**
 * Prints a list on the default printer; where there is none or it fails, offers to save the
 * same pages as a PDF file, first in the documents folder. Each print starts and ends here,
 * so no earlier job can still be running.
 */
void printOrOfferPdf(platform::Printer &printer, platform::Dialogs &dialogs, QWidget *owner,
                     const language::PrintTexts &texts, const QString &name, const QString &header,
                     const QString &listText);

} // namespace printing
