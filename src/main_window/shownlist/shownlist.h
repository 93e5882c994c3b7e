#pragma once

#include "app/singleinstance.h"
#include "lists/currentlist.h"
#include "lists/listmodel.h"
#include "main_window/shownlist/loadingguard.h"
#include "main_window/shownlist/loadprogress.h"
#include "platform/platform.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CatalogueView;
class ConflictMerger;
class FormControls;
class ItemCommands;
class ListLoad;
class Notice;
class RecoveryKeeper;
class SharedFolder;
class QWidget;

/**
 * The list shown: its file (`Arquivo`), the list it reads and writes, its text as last read or
 * written (`Conteudo`), and `Carregando` while it loads. It loads a list (a large one on the
 * loader's thread, shown in slices), writes it, leaves it by one path that writes it first,
 * keeps its entry highlighted in the catalogue read again after a load, and says whether it
 * may be edited. The folder's and the conflict merger's news about it are handled here.
 */
class ShownList : public QObject
{
    Q_OBJECT

public:
    /** `helpShown`: `Ajuda`, which keeps editing off while the help page covers the list. */
    ShownList(platform::Platform &platform, FormControls &ui, CatalogueView &catalogue,
              ItemCommands &items, Notice &notice, const int &helpShown, QWidget *window);
    ~ShownList() override;

    const QString &arquivo() const { return Arquivo; }
    const QString &conteudo() const { return Conteudo; }
    int carregando() const { return Carregando; }
    /** A load is under way, or a large list is still being read: nothing may change it. */
    bool busy() const;
    lists::CurrentList &list() { return m_list; }
    SharedFolder &folder() { return *m_folder; }
    RecoveryKeeper &recovery() { return *m_recovery; }

    /** At start: the folder watched and read, the default list the one shown. */
    void openFolder();
    /** The first list, read now unless it waits for the window (see ListLoad::begin). */
    void loadFirst(bool afterShown);
    void windowShown();
    void windowPainted();

    void CarregarLista(const QString &QuaL);
    /** Writes the shown list to `Arquivo`; false (and the reason) when it could not. */
    bool GravarLista(QString *error = nullptr);

    /** Makes the list of that file current and shows it; a large one is read meanwhile. */
    void show(const QString &fileName);
    /** Shows no list, as after Delete. */
    void showNoList();
    enum class Leaving { ForAnother, Quitting };
    /**
     * The one way out of the list shown (a switch, New List, another folder, quitting):
     * writes it; false where it stays, having said why (or, quitting, the user chose to stay).
     */
    bool leave(Leaving why);
    /** Before the window ends: the list read whole if it is still being read, then left. */
    bool leaveForGood();
    /** Reads the folder into the catalogue, the list shown highlighted. */
    void rebuildCatalogue();
    /** The reason in the item box where the list shown is never written. */
    void retranslate();

    /** Recover: the file read again, every line kept. */
    void recover();
    /**
     * Before Delete: the text shown written, so that the trash holds what the user saw; where
     * it cannot be, it is kept as a version of the list, which is said. False where neither.
     */
    bool keepBeforeDelete();
    /** The list shown was deleted: its copy goes, and no list is current. */
    void deleted();
    /** The list shown goes on under another name, its text, changes and history with it. */
    void renamed(const QString &fileName);
    /** `Conteudo` brought up to the text shown, as printing takes it. */
    const QString &conteudoNow();
    /** At start: offers to restore a list whose changes the last run left unwritten. */
    void offerRecoveryAtStart();

    /** An item from outside the window (`--add`), to the list named, or the default list. */
    platform::OutsideAdd addFromOutside(const QString &listName, const QString &item);
    /** Shows a list of the folder, as a click on its entry would; false where it cannot now. */
    bool showListFile(const QString &fileName);
    /**
     * Shows a list of the folder with the item found at `line` selected once it is read
     * whole: where the line no longer holds `text`, the line that does; none where it is gone,
     * which is said. False where the list cannot be shown now.
     */
    bool showListItem(const QString &fileName, qsizetype line, const QString &text);
    /**
     * Calls `then` once the list of that file is shown and read whole (a large one is read in
     * parts meanwhile), with false where another list is shown by then or it never is.
     */
    void whenRead(const QString &fileName, QObject *context, std::function<void(bool)> then);

signals:
    /** The first list is shown: ask what start-up asks. */
    void firstListShown();
    /** Typing is to go to the item box now. */
    void itemBoxWanted();

private:
    void setCurrentFile(const QString &fileName);
    void pollRead(const QString &fileName, QObject *context, std::function<void(bool)> then,
                  int triesLeft);
    /** The list of that file put in the box: as the loader read it, or read now. */
    void showRead(const QString &fileName);
    /** The list shown, read again after another program changed it, shown with no history. */
    void showReread();
    /** Editing off, and the reason in the item box, for a list that is shown but never written. */
    void showWhetherEditable();
    qint64 sizeOf(const QString &fileName) const;
    /** The absolute path of a list file, by which its recovery copy is kept. */
    QString listPath(const QString &fileName) const;
    void connectFolder();
    /** Another program's change merged into the list shown, an open edit following its line. */
    void showMerged(const lists::LinesChange &change, bool *taken);
    /** A merge into the list shown is under way: nothing may change the list meanwhile. */
    void holdForMerge(bool underWay);
    /** News of the folder or of a merge, on the notice line. */
    void tell(const QString &news);
    static QString editEndedWord();
    void connectConflictsAndVersions(QWidget *window);

    platform::Platform &m_platform;
    FormControls &m_ui;
    CatalogueView &m_catalogue;
    ItemCommands &m_items;
    Notice &m_notice;
    const int &m_helpShown;
    QWidget *m_window;

    // Variables, by their designer names.
    QString Conteudo;
    QString Arquivo;
    int Carregando = 0;

    lists::CurrentList m_list;
    LoadProgress m_progress;
    std::unique_ptr<RecoveryKeeper> m_recovery;
    std::unique_ptr<SharedFolder> m_folder;
    ConflictMerger *m_conflicts = nullptr;
    std::unique_ptr<ListLoad> m_load; // before Carregando goes, which it may hold
    bool m_catalogueFresh = false;    // read a moment ago: the next load need not read it again
    bool m_rereading = false;         // the list being read is the one shown, changed elsewhere
    std::optional<QString> m_restoreOnceShown; // a recovered text, for a list still being read
    bool m_editEndedByMerge = false;           // to be said with the merge's news
    // Carregando held while a large list is merged, let go before it goes.
    std::optional<LoadingGuard> m_mergeHold;
};
