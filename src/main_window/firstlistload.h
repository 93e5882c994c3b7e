#pragma once

#include "main_window/loadingguard.h"

#include <QObject>

#include <memory>
#include <optional>

class FormControls;
class ItemCommands;
namespace lists {
class CurrentList;
class ListLoader;
} // namespace lists

/**
 * The first list at start: read at once, or once the window has been painted, so that the
 * window shows at once however large the list. A large list is read on a thread of its own and
 * shown in parts, while typing in the item box goes on; until it is all there nothing can be
 * added, picked or written, and `Carregando` holds outside news off. The start-up questions
 * come once the list is shown.
 */
class FirstListLoad : public QObject
{
    Q_OBJECT

public:
    FirstListLoad(FormControls &ui, int &carregando, const lists::CurrentList &list,
                  ItemCommands &items, QObject *parent = nullptr);
    ~FirstListLoad() override;

    /**
     * Starts: true where the list is to be read now; false where it waits for the window
     * (afterShown, and a list too large to be read within a frame).
     */
    bool begin(bool afterShown, qint64 listSize);
    /** The window was shown, or painted: the list waiting is read, then the questions come. */
    void windowShown();
    void windowPainted();
    /** Ends the wait now: the list is read whole if it waits (the window ends before it shows). */
    void finish();
    bool waiting() const { return m_waiting; }
    /** The reading thread's list is being shown in slices, between events. */
    bool readingInParts() const { return m_loader != nullptr; }
    /** What the reading thread read, once readNow() asks for the list; empty where none ran. */
    std::unique_ptr<lists::ListLoader> takeLoader();

signals:
    /** Show the list now, taking what takeLoader() gives where it gives anything. */
    void readNow();
    /** The list is shown: ask what start-up asks. */
    void questionsDue();

private:
    void readInBackground();
    void finishAndAsk();

    FormControls &m_ui;
    int &m_carregando;
    const lists::CurrentList &m_list;
    ItemCommands &m_items;
    std::optional<LoadingGuard> m_holding;
    std::unique_ptr<lists::ListLoader> m_loader;
    bool m_waiting = false;
    bool m_shownInParts = false; // the reading thread's list is all in the box
    bool m_questionsPending = false;
};
