#pragma once

#include "app/singleinstance.h"
#include "main_window/formcontrols.h"
#include "main_window/shownlist/shownlist.h"
#include "main_window/windowplacement.h"
#include "platform/platform.h"

#include <QWidget>

#include <memory>

class CatalogueView;
class ItemCommands;
class ListFlows;
class ListParts;
class ListsFolderAction;
class Announcer;
class Notice;
namespace help {
class HelpPage;
}

/**
 * The working window. Controls and variables keep their designer names (the controls as
 * their objectName too); each user action is one handler below, which asks the list shown,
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
    void CarregarLista(const QString &QuaL) { m_shown->CarregarLista(QuaL); }
    /** Writes the shown list to `Arquivo`; false (and the reason) when it could not. */
    bool GravarLista(QString *error = nullptr) { return m_shown->GravarLista(error); }
    void PoRTugueS();

    // The list text as lists count and store it: lines joined by CR LF.
    QString listText() const;
    void setListText(const QString &text);
    qsizetype listTextLength() const;

    int uSo = 0;

    /** An item from outside the window (`--add`), to the list named, or the default list. */
    platform::OutsideAdd addFromOutside(const QString &listName, const QString &item)
    {
        return m_shown->addFromOutside(listName, item);
    }
    /** Shows a list of the folder, as a click on its entry would; false where it cannot now. */
    bool showListFile(const QString &fileName) { return m_shown->showListFile(fileName); }
    /** The same, with an item found there selected once it is read; see ShownList. */
    bool showListItem(const QString &fileName, qsizetype line, const QString &text)
    {
        return m_shown->showListItem(fileName, line, text);
    }

    // The other variables, to read.
    int idioma() const { return Idioma; }
    int ajuda() const { return Ajuda; }
    const QString &conteudo() const { return m_shown->conteudo(); }
    const QString &dataHora() const { return DataHora; }
    const QString &arquivo() const { return m_shown->arquivo(); }
    int carregando() const { return m_shown->carregando(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private slots:
    // Handlers.
    void Form_Load(bool afterShown);
    void Command4_Click();                   // exit
    void Command1_Click();                   // add
    void Command2_Click();                   // remove
    void Command3_Click();                   // clear
    void Command8_Click();                   // recover
    void Command7_Click();                   // language
    void Command6_Click();                   // help
    void Command9_Click();                   // print
    void Command5_Click();                   // about
    void Command10_Click();                  // new list
    void List1_Click(const QString &target); // switch
    void List1_Delete();                     // delete
    void List1_Rename();                     // rename
    void Label6_Click();                     // web link
    void Text1_Change();
    void Timer1_Timer();

private:
    void buildControls();
    void setEditingEnabled(bool enabled);
    /** Writes the list if one is current; on failure asks whether to go on without it. */
    bool saveBeforeQuit();
    /** The captions, spoken names and tooltips in the language in place. */
    void retranslate();
    /** The keys that step through the list's history and arrange its lines. */
    void connectHistory();
    void focusItemBox();
    /**
     * Runs once, right after the first list is shown at start (once the window is on the
     * screen, where it starts that way): start-up questions go here.
     */
    void afterFirstLoad();

    // Controls, by their designer names.
    FormControls ui;
    CatalogueView *m_catalogue = nullptr; // and File1
    Notice *m_notice = nullptr;           // news the window gives without asking
    Announcer *m_announcer = nullptr;     // words for screen readers alone

    // Variables, by their designer names.
    int Idioma = 0; // 2 is Portuguese; 0 stands for the empty value
    int Ajuda = 0;
    QString DataHora;
    // Conteudo, Arquivo and Carregando: the list shown's and its load's.

    platform::Platform m_platform;
    std::unique_ptr<ItemCommands> m_items;
    std::unique_ptr<help::HelpPage> m_help;
    WindowPlacement m_placement;
    ListsFolderAction *m_folderAction = nullptr;
    std::unique_ptr<ListParts> m_parts; // the list shown and the parts that follow it
    ShownList *m_shown = nullptr;
    std::unique_ptr<ListFlows> m_flows;
    bool m_ended = false;
    bool m_captionsAhead = false; // shown in the new language before its LanguageChange came
};
