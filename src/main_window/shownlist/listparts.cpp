/*
 * Builds the objects that load, recover, watch and merge the shown list, then wires them together.
 * ShownList comes before them because they take its list, or ShownList itself, by reference; use()
 * then gives it references back to them. The conflict merger and the folder chooser also reach
 * their listeners through signals connected here.
 */
#include "main_window/shownlist/listparts.h"

#include "app/statedirectory.h"
#include "main_window/catalogue/cataloguemenu.h"
#include "main_window/catalogue/folderchooser.h"
#include "main_window/formcontrols.h"
#include "main_window/shownlist/conflictmerger.h"
#include "main_window/shownlist/listload.h"
#include "main_window/shownlist/recoverykeeper.h"
#include "main_window/shownlist/sharedfolder.h"
#include "main_window/shownlist/shownlist.h"
#include "platform/clock.h"

#include <QWidget>

namespace {

// The start is shown before the history, however large, is first read.
constexpr int historyDelayMs = 3000;

} // namespace

// m_versions is built before m_shown, so its second callback goes through this and may run only
// once m_shown is set.
ListParts::ListParts(platform::Platform &platform, FormControls &ui, CatalogueView &catalogue,
                     ItemCommands &items, Notice &notice, const help::HelpPage &help,
                     QWidget *window)
    : m_versions(
        platform::historyDirectory(), platform::stateHome(),
        [&platform] { return platform.clock.now(); },
        [this](const QString &why) { m_shown->tell(why); }, historyDelayMs)
    , m_shown(std::make_unique<ShownList>(platform, ui, catalogue, items, notice, help, m_state,
                                          m_versions, window))
{
    lists::CurrentList &list = m_shown->list();
    m_load = std::make_unique<ListLoad>(ui, m_state, list, items);
    m_recovery
        = std::make_unique<RecoveryKeeper>(platform::recoveryDirectory(), platform::stateHome(),
                                           [this] { return m_shown->forRecovery(); });
    m_folder = std::make_unique<SharedFolder>(platform, list, *m_shown, m_versions);
    m_conflicts = std::make_unique<ConflictMerger>(m_versions, list, *m_shown);
    QObject::connect(m_conflicts.get(), &ConflictMerger::wroteOver, m_folder.get(),
                     &SharedFolder::followReplaced);
    // The catalogue's, as its actions are.
    auto *menu
        = new CatalogueMenu(ui.List1, platform.dialogs, list, *m_conflicts, *m_shown, window);
    m_chooser = new FolderChooser(platform, list, window);
    // Every pointer here is dereferenced, so this must follow the making of all these parts.
    m_shown->use({*m_load, *m_recovery, *m_folder, *m_conflicts, *menu});
    QObject::connect(m_chooser, &FolderChooser::folderChosen, m_shown.get(), &ShownList::useFolder);
}

// Defaulted here, where the parts' types are complete, as unique_ptr needs to delete them.
ListParts::~ListParts() = default;
