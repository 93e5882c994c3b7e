#pragma once

#include "app/singleinstance.h"
#include "lists/currentlist.h"
#include "lists/listmodel.h"
#include "main_window/shownlist/loadprogress.h"
#include "main_window/shownlist/loadstate.h"
#include "main_window/shownlist/recoverykeeper.h"
#include "main_window/shownlist/showntext.h"
#include "platform/platform.h"

#include <QObject>
#include <QString>

#include <functional>

class CatalogueMenu;
class CatalogueView;
class ConflictMerger;
class FormControls;
class ItemCommands;
class ListLoad;
class Notice;
class SharedFolder;
class QWidget;
namespace help {
class HelpPage;
}
namespace lists {
class VersionKeeper;
}

/**
 * The list shown: its file (`Arquivo`), the list it reads and writes, its text as last read or
 * written (`Conteudo`), and where its load is (`LoadState`, `Carregando`). The one owner of the
 * list: it loads it (a large one on the loader's thread, shown in slices), writes it, leaves it
 * by one path that writes it first, keeps its entry highlighted in the catalogue read again
 * after a load, and says whether it may be edited. The folder's and the conflict merger's news
 * about it are handled here.
 */
class ShownList : public QObject, public ShownText
{
    Q_OBJECT

public:
    /**
     * `help`: the help page, which keeps editing off while it covers the list; `state`: where
     * the load is, which the parts around it ask; `versions`: the earlier versions of the lists.
     */
    ShownList(platform::Platform &platform, FormControls &ui, CatalogueView &catalogue,
              ItemCommands &items, Notice &notice, const help::HelpPage &help, LoadState &state,
              lists::VersionKeeper &versions, QWidget *window);
    ~ShownList() override;

    /** The parts that read and write the list through it, made after it (see ListParts). */
    struct Parts
    {
        ListLoad &load;
        RecoveryKeeper &recovery;
        SharedFolder &folder;
        ConflictMerger &conflicts;
        CatalogueMenu &menu;
    };
    /** Takes the parts, and hears what they tell. */
    void use(const Parts &parts);

    // ShownText
    QString text() const override;
    bool busy() const override;
    bool write(QString *error) override;
    /** The list shown as its recovery copy keeps it; no path while none is shown. */
    RecoveryKeeper::Shown forRecovery() const;

    const QString &arquivo() const { return Arquivo; }
    const QString &conteudo() const { return Conteudo; }
    int carregando() const { return m_state.carregando(); }
    lists::CurrentList &list() { return m_list; }
    SharedFolder &folder() { return *m_folder; }

    /** At start: the folder watched and read, the default list the one shown. */
    void openFolder();
    /** The first list, read now unless it waits for the window (see ListLoad::begin). */
    void loadFirst(bool afterShown);
    void windowShown();
    void windowPainted();

    void CarregarLista(const QString &QuaL);
    /**
     * Writes the shown list to `Arquivo` unless its text is as the file holds it, other
     * programs' changes first; false (and the reason) when it could not.
     */
    bool GravarLista(QString *error = nullptr);
    /** Keeps the text the window shows as a version of its list (before Clear). */
    void keepShownVersion();
    /** News of the folder or of a merge, on the notice line. */
    void tell(const QString &news);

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
    /**
     * Makes the folder the one of the lists, from now on and at the next start, once the list
     * shown is written; its default list is shown.
     */
    void useFolder(const QString &chosen);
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
    /** Whether the catalogue was read a moment ago, so that a load need not read it again. */
    enum class Catalogue { ToRead, JustRead };
    /** The list of that file read and shown (CarregarLista), the catalogue read unless it was. */
    void load(const QString &fileName, Catalogue catalogue);
    /** Makes the list of that file current and shows it; a large one is read meanwhile. */
    void showFile(const QString &fileName, Catalogue catalogue);
    /** The list of that file put in the box: as the loader read it, or read now. */
    void showRead(const QString &fileName);
    /** The list shown, read again after another program changed it, shown with no history. */
    void showReread();
    /** Editing off, and the reason in the item box, for a list that is shown but never written. */
    void showWhetherEditable();
    qint64 sizeOf(const QString &fileName) const;
    /** The absolute path of a list file, by which its recovery copy is kept. */
    QString listPath(const QString &fileName) const;
    /** Keeps the file's bytes as a version of the list shown. */
    void keepFileVersion(const QByteArray &bytes);
    void connectFolder();
    /** Another program's change merged into the list shown, an open edit following its line. */
    void showMerged(const lists::LinesChange &change, bool *taken);
    /** A merge into the list shown is under way: nothing may change the list meanwhile. */
    void holdForMerge(bool underWay);
    /** After a write of the list shown: `Conteudo`, the folder told, the version written kept. */
    void tookWrite(const lists::WriteResult &result);
    /** The list shown written by a merge's thread: recorded as the window's own write. */
    void wroteElsewhere(const QString &text, const lists::WriteResult &result);
    static QString editEndedWord();
    void connectConflictsAndVersions(CatalogueMenu &menu);

    platform::Platform &m_platform;
    FormControls &m_ui;
    CatalogueView &m_catalogue;
    ItemCommands &m_items;
    Notice &m_notice;
    const help::HelpPage &m_help;
    LoadState &m_state;
    lists::VersionKeeper &m_versions;
    QWidget *m_window;

    // Variables, by their designer names.
    QString Conteudo;
    QString Arquivo;
    // Carregando: the load state's.

    lists::CurrentList m_list;
    LoadProgress m_progress;
    // Handed over by use().
    ListLoad *m_load = nullptr;
    RecoveryKeeper *m_recovery = nullptr;
    SharedFolder *m_folder = nullptr;
    ConflictMerger *m_conflicts = nullptr;
    bool m_editEndedByMerge = false; // to be said with the merge's news
};
