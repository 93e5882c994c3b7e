#pragma once

#include "lists/catalogue.h"
#include "lists/currentlist.h"
#include "main_window/sharedfolder.h"
#include "platform/platform.h"

#include <QElapsedTimer>
#include <QWidget>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class ItemCommands;
class PictureButton;
class RecoveryKeeper;
namespace help {
class HelpPage;
}
namespace lists {
class ListLoader;
}

/**
 * The working window. Controls and variables keep their designer names (the controls as
 * their objectName too); each user action is one handler below, which asks the current list,
 * the item commands and the help page and shows their answers.
 */
class Form1 : public QWidget, private SharedFolder::Window
{
    Q_OBJECT

public:
    /**
     * When the first list is read: at once, in the constructor, or once the window has been
     * painted, so that the window shows at once however large the list (the program's way).
     */
    enum class FirstLoad { AtOnce, AfterShown };

    explicit Form1(const platform::Platform &platform, QWidget *parent = nullptr,
                   FirstLoad firstLoad = FirstLoad::AtOnce);
    ~Form1() override;

    // Shared operations.
    void CarregarLista(const QString &QuaL);
    /** Writes the shown list to `Arquivo`; false (and the reason) when it could not. */
    bool GravarLista(QString *error = nullptr);
    void PoRTugueS();

    // The list text as lists count and store it: lines joined by CR LF.
    QString listText() const;
    void setListText(const QString &text);
    qsizetype listTextLength() const;

    int uSo = 0;

    // The other variables, to read.
    int idioma() const { return Idioma; }
    int ajuda() const { return Ajuda; }
    const QString &conteudo() const { return Conteudo; }
    const QString &dataHora() const { return DataHora; }
    const QString &arquivo() const { return Arquivo; }
    int carregando() const { return Carregando; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private slots:
    // Handlers.
    void Form_Load();
    void Command4_Click();  // exit
    void Command1_Click();  // add
    void Command2_Click();  // remove
    void Command3_Click();  // clear
    void Command8_Click();  // recover
    void Command7_Click();  // language
    void Command6_Click();  // help
    void Command9_Click();  // print
    void Command5_Click();  // about
    void Command10_Click(); // new list
    void List1_Click();     // switch
    void List1_Delete();    // delete
    void Label6_Click();    // web link
    void Text1_Change();
    void Timer1_Timer();

private:
    void buildControls();
    void placeOnScreen();
    void setEditingEnabled(bool enabled);
    /** Fills the catalogue from the list directory and returns its entries. */
    QStringList rebuildCatalogue();
    QStringList shownEntries() const;
    void selectEntryOf(const QStringList &entries, const QString &fileName);
    void setCurrentFile(const QString &fileName);
    /** Writes the list if one is current; on failure asks whether to go on without it. */
    bool saveBeforeQuit();
    void showSaveFailure(const QString &error) override;
    void storePlace();
    /** The captions, spoken names and tooltips in the language in place. */
    void retranslate();

    // Undo, redo and the recovery copies.
    void connectHistory();
    /** Ctrl+Z and redo in the item box: its own typing first, then the list. */
    bool textBoxHistoryKey(QEvent *event);
    void undoList();
    void redoList();
    /** The absolute path of a list file, by which its recovery copy is kept. */
    QString listPath(const QString &fileName) const;
    /** At start: offers to restore a list whose changes the last run left unwritten. */
    void offerRecoveryAtStart();
    void keepWholeOnScreen();
    // The keyboard: the standard shortcuts, Tab in the order of the layout, the item box.
    void addShortcuts();
    void orderTabs();
    void focusItemBox();

    // The lists folder: the menu action, and what the folder asks of the window.
    void addFolderAction();
    QString shownText() const override;
    bool isBusy() const override;
    void listTextStored() override;
    void showReloaded(const QString &fileName) override;
    void loadList(const QString &fileName) override;
    void closeShownList() override;
    void refreshCatalogue() override;
    void forgetHistory() override;
    bool writeBeforeFolderChange() override;
    void useFolder(const QString &folder) override;

    // Start-up: the first list, read once the window shows.
    void holdUntilLoaded();
    void finishFirstLoad();
    /** Reads the first list if it waits, then asks the start-up questions. */
    void loadFirstList();
    /**
     * Runs once, right after the first list is shown at start (once the window is on the
     * screen, where it starts that way): start-up questions go here.
     */
    void afterFirstLoad();
    /** Shows how far a large list is, once it takes longer than a moment. */
    void showLoadProgress(double share);
    /** Re-aims the clock at the next whole second. */
    void aimClock();

    // Controls, by their designer names.
    QListWidget *List1 = nullptr;
    lists::FileList File1;
    QPushButton *Command10 = nullptr;
    QPushButton *Command9 = nullptr;
    QPushButton *Command8 = nullptr;
    QPushButton *Command7 = nullptr;
    QPlainTextEdit *Text3 = nullptr;
    QLabel *Label5 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    QLabel *Label1 = nullptr;
    QFrame *Shape1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    PictureButton *Command6 = nullptr;
    PictureButton *Command5 = nullptr;
    PictureButton *Command4 = nullptr;
    PictureButton *Command3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label6 = nullptr;
    QFrame *Line1[2] = {};
    QTimer *Timer1 = nullptr;

    // Variables, by their designer names.
    int Idioma = 0; // 2 is Portuguese; 0 stands for the empty value
    int Ajuda = 0;
    QString Conteudo;
    QString DataHora;
    QString Arquivo;
    int Carregando = 0;

    platform::Platform m_platform;
    lists::CurrentList m_list;
    std::unique_ptr<ItemCommands> m_items;
    std::unique_ptr<help::HelpPage> m_help;
    std::unique_ptr<RecoveryKeeper> m_recovery;
    QString m_newListAnswer;
    // The place read at start, and where the window went to be wholly on its screen.
    QPoint m_requestedPlace;
    QPoint m_shiftedPlace;
    bool m_ended = false;
    bool m_browsingCatalogue = false; // a key in the catalogue is being handled

    std::unique_ptr<SharedFolder> m_folder;
    QAction *m_folderAction = nullptr;
    bool m_firstLoadPending = false;
    std::unique_ptr<lists::ListLoader> m_firstLoader; // reads the first list while it shows
    bool m_questionsPending = false; // afterFirstLoad() waits for the window to show
    QElapsedTimer m_loadClock;
    QProgressBar *m_loadProgress = nullptr;
    bool m_busy = false;
};
