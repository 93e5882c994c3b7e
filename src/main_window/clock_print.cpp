// The clock and printing.

#include "main_window/form1.h"

#include "lists/listname.h"
#include "main_window/clocktext.h"
#include "main_window/printlayout.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/printer.h"

#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QStandardPaths>

namespace {

// One language's wording for the print fallback, held as UTF-8 bytes that words() turns into a
// QString.
struct PrintWords
{
    const char *noPrinter, *printerFailed, *offerPdf, *saveCaption, *pdfFailed;
};

// Filled by position, so both tables must follow the order in which PrintWords declares its
// members.
constexpr PrintWords englishWords
    = {"No printer is installed.", "The printer could not print the list.",
       "Save the list as a PDF file instead?", "Save the list as PDF",
       "The PDF file could not be written:"};
constexpr PrintWords portugueseWords
    = {"Nenhuma impressora está instalada.", "A impressora não conseguiu imprimir a lista.",
       "Deseja salvar a lista num arquivo PDF?", "Salvar a lista como PDF",
       "Não foi possível gravar o arquivo PDF:"};

QString words(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// DataHora outlives the tick: Command9_Click puts it in the page header, so a printout carries the
// time of the last tick, not of the click.
void Form1::Timer1_Timer()
{
    DataHora = clocktext::clockText(m_platform.clock.now(), QLocale::system());
    Label3->setText(DataHora);
    Label3->adjustSize();
}

// Tries the default printer first; without one, or when it fails, offers a PDF of the same header
// and text.
void Form1::Command9_Click()
{
    // Each print is started and ended here, so no earlier job can still be running.
    Conteudo = listText();
    const QString header = QStringLiteral("MOLVANE 3   ") + DataHora;
    const QString name = lists::nameOfFile(Arquivo);
    std::unique_ptr<QPrinter> printer = m_platform.printer.defaultPrinter();
    if (printer) {
        printer->setDocName(name);
        if (printlayout::printList(*printer, header, Conteudo))
            return;
    }

    const PrintWords &w = isPortuguese() ? portugueseWords : englishWords;
    // A printer that exists here has failed to print, so the pointer alone tells the two problems
    // apart.
    const QString problem = words(printer ? w.printerFailed : w.noPrinter);
    platform::Dialogs &dialogs = m_platform.dialogs;
    if (dialogs.message(this, problem + u'\n' + words(w.offerPdf),
                        platform::Dialogs::Style::YesNoExclamation)
        != platform::Dialogs::Answer::Yes)
        return;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The list's name is the proposed file name: a list named Shopping is offered as Shopping.pdf
    // in the documents folder.
    const QString fileName = dialogs.saveFileName(
        this, words(w.saveCaption), QDir(documents).filePath(name + QStringLiteral(".pdf")),
        QStringLiteral("PDF (*.pdf)"));
    // With no file name given, nothing is written and no message follows.
    if (fileName.isEmpty())
        return;
    std::unique_ptr<QPrinter> pdf = platform::pdfPrinter(fileName);
    pdf->setDocName(name);
    if (!printlayout::printList(*pdf, header, Conteudo))
        dialogs.message(this, words(w.pdfFailed) + u'\n' + QDir::toNativeSeparators(fileName),
                        platform::Dialogs::Style::Error);
}
