#include "about/frmabout.h"

frmAbout::frmAbout(platform::Shell &shell, platform::Dialogs &dialogs, QWidget *parent)
    : QDialog(parent)
    , m_shell(shell)
    , m_dialogs(dialogs)
{
}
