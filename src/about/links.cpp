// The links, and the main window's ways into the about subsystem: the about button and the
// web link.

#include "about/links.h"

#include "about/frmabout.h"
#include "main_window/form1.h"
#include "platform/shell.h"

#include "buildinfo.h"

void Form1::Command5_Click()
{
    frmAbout about(m_platform.shell, m_platform.dialogs, this);
    about.exec();
}

void Form1::Label6_Click()
{
    // A site that does not open is not worth a message here; the about window says why.
    m_platform.shell.open(this, QString::fromUtf8(buildinfo::webAddress));
}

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
