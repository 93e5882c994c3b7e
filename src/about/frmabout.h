#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace platform {
class Dialogs;
class Shell;
struct ShellAnswer;
} // namespace platform

/**
 * The about window: the application's name and version, the maker's credits and links.
 * It is built for one showing only; the next showing builds it anew and Load runs again.
 */
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    frmAbout(platform::Shell &shell, platform::Dialogs &dialogs, QWidget *parent = nullptr);

    /** The target a link opens, as its tag holds it. */
    static QString tag(const QLabel *link);

protected:
    bool event(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    // Handlers.
    void Form_Load();
    void Form_Activate();
    void cmdOK_Click();
    void lblWeb_MouseMove(int index);
    void lblWeb_Click(int index);
    void clearUnderlines(); // MouseMove over the background and over each Label1

private:
    void buildControls();
    int linkIndex(const QObject *watched) const;
    /** The texts that follow the main window's language. */
    void retranslate();

    // Controls, by their designer names.
    QLabel *img1 = nullptr;
    QLabel *lblApp = nullptr;
    QLabel *Label1[8] = {};
    QLabel *lblWeb[3] = {};
    QPushButton *cmdOK = nullptr;
    QFrame *shpAbout[2] = {};
    QFrame *lneShad[2] = {};
    QFrame *lneHigh = nullptr;

    platform::Shell &m_shell;
    platform::Dialogs &m_dialogs;
};
