/*
 * Tries the default printer and returns at once if that works; otherwise it asks before writing
 * the same header and text to a PDF. The user can leave at the question or at the file chooser,
 * and then nothing is written. A failed PDF ends in an error message, with no further try.
 */
#include "main_window/printing.h"

#include "main_window/printlayout.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/printer.h"

#include <QDir>
#include <QPrinter>

namespace printing {

void printOrOfferPdf(platform::Printer &printer, platform::Dialogs &dialogs, QWidget *owner,
                     const language::PrintTexts &texts, const QString &name, const QString &header,
                     const QString &listText)
{
    std::unique_ptr<QPrinter> device = printer.defaultPrinter();
    if (device) {
        device->setDocName(name);
        if (printlayout::printList(*device, header, listText))
            return;
    }

    // A device that is still set here has failed to print; a null one means there was no printer
    // to try.
    const QString &problem = device ? texts.printerFailed : texts.noPrinter;
    if (dialogs.message(owner, problem + u'\n' + texts.offerPdf,
                        platform::Dialogs::Style::YesNoExclamation)
        != platform::Dialogs::Answer::Yes)
        return;
    const QString fileName = dialogs.saveFileName(
        owner, texts.saveCaption,
        QDir(platform::documentsFolder()).filePath(name + QStringLiteral(".pdf")),
        QStringLiteral("PDF (*.pdf)"));
    // An empty name means that no file was chosen.
    if (fileName.isEmpty())
        return;
    std::unique_ptr<QPrinter> pdf = platform::pdfPrinter(fileName);
    pdf->setDocName(name);
    if (!printlayout::printList(*pdf, header, listText))
        dialogs.message(owner, texts.pdfFailed + u'\n' + QDir::toNativeSeparators(fileName),
                        platform::Dialogs::Style::Error);
}

} // namespace printing
