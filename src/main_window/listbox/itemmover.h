#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class CatalogueView;
class ItemCommands;
class Notice;
class QMenu;
class QWidget;
class ShownList;
namespace lists {
struct StepAcross;
struct WriteResult;
} // namespace lists
namespace platform {
class Dialogs;
}

/**
 * Items moved by whole lines beyond the list box's neighbours: Ctrl+M and "Move to" on the
 * list box's menu send the lines the selection touches to the end of another list (written
 * there first), a drop on a catalogue entry does the same, and "Sort A to Z" puts every item
 * in its place, the list as it was kept as an earlier version. What reaches another list, its
 * undo and redo included, is said on the notice line.
 */
class ItemMover : public QObject
{
    Q_OBJECT

public:
    /** `mayChange`: the list shown may be changed now. */
    ItemMover(QWidget *window, ItemCommands &items, CatalogueView &catalogue, ShownList &shown,
              platform::Dialogs &dialogs, Notice &notice, std::function<bool()> mayChange);

    /** The other lists, in the catalogue's order: their entries. */
    QStringList otherLists() const;
    /** Ctrl+M: asks which list, the first one offered, and moves the lines there. */
    void askAndMove();
    /** Moves the lines the selection touches to the list of that entry. */
    void moveTo(const QString &entry);
    /** Sort A to Z. */
    void sort();
    /** Adds "Move to" and "Sort A to Z" to the list box's menu. */
    void addToMenu(QMenu *menu);

private:
    void tellOtherList(const lists::StepAcross &across, bool undone);
    QString entryOfPath(const QString &path) const;

    QWidget *m_window;
    ItemCommands &m_items;
    CatalogueView &m_catalogue;
    ShownList &m_shown;
    platform::Dialogs &m_dialogs;
    Notice &m_notice;
    std::function<bool()> m_mayChange;
};
