#pragma once

#include <QDialog>

namespace platform {
class Dialogs;
class Shell;
} // namespace platform

/** The about window: the application's name and version, the maker's credits and links. */
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    frmAbout(platform::Shell &shell, platform::Dialogs &dialogs, QWidget *parent = nullptr);

private:
    platform::Shell &m_shell;
    platform::Dialogs &m_dialogs;
};
