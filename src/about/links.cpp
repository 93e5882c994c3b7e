#include "about/links.h"

#include "platform/dialogs.h"
#include "platform/shell.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

QString shownAddress(QString address)
{
    for (const char *scheme : {"https://", "http://", "mailto:"}) {
        if (address.startsWith(QLatin1String(scheme)))
            address.remove(0, int(qstrlen(scheme)));
    }
    if (address.endsWith(u'/'))
        address.chop(1);
    return address;
}

void tellUnopenedLink(platform::Dialogs &dialogs, QWidget *parent, const QString &target,
                      const platform::ShellAnswer &answer)
{
    // Above 32 the shell opened it.
    if (answer.error == 0 && answer.result > 32)
        return;
    const bool mail = target.startsWith(QLatin1String("mailto:"));
    QString why;
    if (answer.error != 0) {
        // The shell itself broke down: its own words.
        why = QStringLiteral("%1 (%2)").arg(answer.errorText).arg(answer.error);
    } else if ((answer.result == 2 || answer.result == 31) && mail) {
        //: pt_BR: Nenhum programa desta área de trabalho abre endereços de e-mail.
        why = QCoreApplication::translate("frmAbout",
                                          "No program on this desktop opens mail addresses.");
    } else if (answer.result == 2 || answer.result == 31) {
        //: pt_BR: Nenhum programa desta área de trabalho abre endereços da web.
        why = QCoreApplication::translate("frmAbout",
                                          "No program on this desktop opens web addresses.");
    } else {
        //: pt_BR: O programa desta área de trabalho para esse endereço não o abriu (%1).
        why = QCoreApplication::translate(
                  "frmAbout", "The program this desktop has for that address did not open it (%1).")
                  .arg(answer.result);
    }
    //: pt_BR: Copiar o endereço %1 para a área de transferência?
    const QString offer
        = QCoreApplication::translate("frmAbout", "Copy the address %1 to the clipboard?")
              .arg(shownAddress(target));
    if (dialogs.message(parent, why + QStringLiteral("\n\n") + offer,
                        platform::Dialogs::Style::YesNoExclamation, QStringLiteral("Web Access"))
        == platform::Dialogs::Answer::Yes)
        QGuiApplication::clipboard()->setText(shownAddress(target));
}
