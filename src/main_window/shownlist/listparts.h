#pragma once

#include "lists/versionkeeper.h"
#include "main_window/shownlist/loadstate.h"
#include "platform/platform.h"

#include <memory>

class CatalogueView;
class ConflictMerger;
class FolderChooser;
class FormControls;
class ItemCommands;
class ListLoad;
class Notice;
class RecoveryKeeper;
class SharedFolder;
class ShownList;
class QWidget;
namespace help {
class HelpPage;
}

/**
 * The parts that read, write and follow the list shown, made in one place and in order: the
 * load's state and the versions first, then the list shown, then the parts that reach it
 * through ShownText, handed to it once they are made.
 */
class ListParts
{
public:
    ListParts(platform::Platform &platform, FormControls &ui, CatalogueView &catalogue,
              ItemCommands &items, Notice &notice, const help::HelpPage &help, QWidget *window);
    ~ListParts();
    ListParts(const ListParts &) = delete;
    ListParts &operator=(const ListParts &) = delete;

    ShownList &shown() { return *m_shown; }
    FolderChooser &chooser() { return *m_chooser; }

private:
    LoadState m_state;
    lists::VersionKeeper m_versions;
    std::unique_ptr<ShownList> m_shown;
    // Made after the list shown, and gone before it.
    std::unique_ptr<ListLoad> m_load;
    std::unique_ptr<RecoveryKeeper> m_recovery;
    std::unique_ptr<SharedFolder> m_folder;
    std::unique_ptr<ConflictMerger> m_conflicts;
    FolderChooser *m_chooser = nullptr; // the window's
};
