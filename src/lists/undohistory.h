#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace lists {

/** What the window shows of a list: its text and the item counter `uSo`. */
struct ListState
{
    QString text;
    int counter = 0;

    friend bool operator==(const ListState &, const ListState &) = default;
};

/**
 * The undo history of the list shown. Each step holds the whole state before and after one
 * item command (Add, Remove, Clear, Recover), so undo and redo give back exactly what was
 * shown, counter included.
 *
 * Steps are not limited. Memory stays small in practice: Add refuses once the text passes
 * 60000 characters, so the many small steps are each bounded; a big text only comes from a
 * loaded file, and enters the history through Remove, Clear or Recover, one click per step.
 * Texts are shared between neighbouring steps, so a step costs one text, not two.
 */
class UndoHistory
{
public:
    /** Records one command; a command that changed nothing records nothing. Drops the redo steps.
     */
    void push(const ListState &before, const ListState &after);
    /** The state before the last command done, or nothing when there is none. */
    std::optional<ListState> undo();
    /** The state after the last command undone, or nothing when there is none. */
    std::optional<ListState> redo();
    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    /** Forgets every step: the list was reloaded from outside or another list is shown. */
    void clear();

private:
    struct Step
    {
        ListState before;
        ListState after;
    };
    std::vector<Step> m_steps;
    std::size_t m_done = 0; // steps [0, m_done) are done, the rest can be redone
};

} // namespace lists
