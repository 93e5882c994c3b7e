// The clock and printing.

#include "main_window/form1.h"

#include "main_window/clocktext.h"
#include "main_window/printlayout.h"
#include "platform/clock.h"
#include "platform/printer.h"

#include <QLabel>
#include <QPrinter>

void Form1::Timer1_Timer()
{
    DataHora = clocktext::clockText(m_platform.clock.now(), QLocale::system());
    Label3->setText(DataHora);
    Label3->adjustSize();
}

void Form1::Command9_Click()
{
    Conteudo = listText();
    if (auto printer = m_platform.printer.defaultPrinter())
        printlayout::printList(*printer, QStringLiteral("MOLVANE 3   ") + DataHora, Conteudo);
}
