#pragma once

#include "main_window/shownlist/loadstate.h"

#include <QObject>

#include <memory>

class FormControls;
class ItemCommands;
namespace lists {
class CurrentList;
class ListLoader;
} // namespace lists

/**
 * Reading a large list without stopping the window: the first list at start (read at once, or
 * once the window has been painted, so that the window shows at once however large the list)
 * and a large list switched to or read again after another program changed it. Such a list is read
 * on a thread of its own and shown in parts, while typing in the item box goes on; until it is all
 * there nothing can be added, picked or written, and the load's state holds outside news off.
 * The start-up questions come once the first list is shown.
 */
class ListLoad : public QObject
{
    Q_OBJECT

public:
    /** A list smaller than this is read in less than a frame, on the window's thread. */
    static constexpr qint64 readAtOnce = 256 * 1024;

    ListLoad(FormControls &ui, LoadState &state, const lists::CurrentList &list,
             ItemCommands &items, QObject *parent = nullptr);
    ~ListLoad() override;

    /**
     * Starts the first load: true where the list is to be read now; false where it waits for
     * the window (afterShown, and a list too large to be read within a frame).
     */
    bool begin(bool afterShown, qint64 listSize);
    /** The window was shown, or painted: the list waiting is read, then the questions come. */
    void windowShown();
    void windowPainted();
    /**
     * The list's current file, of that size, is to be shown instead of another or of what it
     * held before: true where it is to be read now; false where it is read on the loader's
     * thread, and shown by what waits for the state's end.
     */
    bool beginSwitch(qint64 listSize);
    /** Ends the wait now: the list is read whole if it waits (the window ends before it shows). */
    void finish();
    bool waiting() const { return m_state.reading(); }
    /** The reading thread's list is being shown in slices, between events. */
    bool readingInParts() const { return m_state.phase() == LoadState::Phase::ReadingInParts; }
    /** What the reading thread read, once the load is over; empty where none ran. */
    std::unique_ptr<lists::ListLoader> takeLoader();

signals:
    /**
     * The list is all in the box, and the load ends now: what waits for its end shows it,
     * taking what takeLoader() gives where it gives anything.
     */
    void readNow();
    /** The first list is shown: ask what start-up asks. */
    void questionsDue();

private:
    /** Typing goes on; nothing may be added, picked or written until the list is there. */
    void holdOff(LoadState::Phase phase);
    void readInBackground();
    void finishAndAsk();

    FormControls &m_ui;
    LoadState &m_state;
    const lists::CurrentList &m_list;
    ItemCommands &m_items;
    std::unique_ptr<lists::ListLoader> m_loader;
    // The start-up questions wait for the window's first paint, whatever the load.
    bool m_questionsPending = false;
};
