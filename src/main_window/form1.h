#pragma once

#include "lists/catalogue.h"
#include "lists/currentlist.h"
#include "main_window/formcontrols.h"
#include "main_window/listflows.h"
#include "main_window/loadingguard.h"
#include "main_window/loadprogress.h"
#include "main_window/sharedfolder.h"
#include "main_window/windowplacement.h"
#include "platform/platform.h"
#include "platform/singleinstance.h"

#include <QWidget>

#include <memory>
#include <optional>

class CatalogueView;
class ConflictMerger;
class FirstListLoad;
class ItemCommands;
class ListsFolderAction;
class Notice;
class RecoveryKeeper;
namespace help {
class HelpPage;
}

/**
 * The working window. Controls and variables keep their designer names (the controls as
 * their objectName too); each user action is one handler below, which asks the current list,
 * the item commands and the help page and shows their answers.
 */
class Form1 : public QWidget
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

    /** An item from outside the window (`--add`), to the list named, or the default list. */
    platform::OutsideAdd addFromOutside(const QString &listName, const QString &item);
    /** Shows a list of the folder, as a click on its entry would; false where it cannot now. */
    bool showListFile(const QString &fileName);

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
    void moveEvent(QMoveEvent *event) override;

private slots:
    // Handlers.
    void Form_Load(bool afterShown);
    void Command4_Click();                                  // exit
    void Command1_Click();                                  // add
    void Command2_Click();                                  // remove
    void Command3_Click();                                  // clear
    void Command8_Click();                                  // recover
    void Command7_Click();                                  // language
    void Command6_Click();                                  // help
    void Command9_Click();                                  // print
    void Command5_Click();                                  // about
    void Command10_Click();                                 // new list
    void List1_Click(const QString &target, bool browsing); // switch
    void List1_Delete();                                    // delete
    void List1_Rename();                                    // rename
    void Label6_Click();                                    // web link
    void Text1_Change();
    void Timer1_Timer();

private:
    void buildControls();
    void setEditingEnabled(bool enabled);
    /** Reads the folder into the catalogue, the list shown highlighted. */
    void rebuildCatalogue();
    void setCurrentFile(const QString &fileName);
    /** Makes the list of that file current and shows it. */
    void showList(const QString &fileName);
    /** Shows no list, as after Delete. */
    void showNoList();
    /** Editing off, and the reason in the item box, for a list that is shown but never written. */
    void showWhetherEditable();
    /** Writes the list if one is current; on failure asks whether to go on without it. */
    bool saveBeforeQuit();
    enum class Leaving { ForAnother, Quitting };
    /**
     * The one way out of the list shown (a switch, New List, another folder, quitting):
     * writes it; false where it stays, having said why (or, quitting, the user chose to stay).
     */
    bool leaveShownList(Leaving why);
    void showSaveFailure(const QString &error);
    /** The captions, spoken names and tooltips in the language in place. */
    void retranslate();

    // Undo, redo and the recovery copies.
    void connectHistory();
    /** The absolute path of a list file, by which its recovery copy is kept. */
    QString listPath(const QString &fileName) const;
    /** At start: offers to restore a list whose changes the last run left unwritten. */
    void offerRecoveryAtStart();
    void focusItemBox();

    // The lists folder: what the window does on the folder's news.
    void connectFolder();
    // Sync tools' conflict copies merged back, and the earlier versions of the lists.
    void connectConflictsAndVersions();

    /**
     * Runs once, right after the first list is shown at start (once the window is on the
     * screen, where it starts that way): start-up questions go here.
     */
    void afterFirstLoad();

    // Controls, by their designer names.
    FormControls ui;
    CatalogueView *m_catalogue = nullptr; // and File1
    Notice *m_notice = nullptr;           // news the window gives without asking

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
    WindowPlacement m_placement;
    ListFlows m_flows;
    LoadProgress m_progress;
    bool m_ended = false;
    bool m_catalogueFresh = false; // read a moment ago: the next load need not read it again
    bool m_captionsAhead = false;  // shown in the new language before its LanguageChange came

    std::unique_ptr<SharedFolder> m_folder;
    ListsFolderAction *m_folderAction = nullptr;
    FirstListLoad *m_firstLoad = nullptr;
    ConflictMerger *m_conflicts = nullptr;
};
