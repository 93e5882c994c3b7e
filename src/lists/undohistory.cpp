#include "lists/undohistory.h"

namespace lists {

void UndoHistory::push(const ListState &before, const ListState &after)
{
    if (before == after)
        return;
    m_steps.resize(m_done);
    Step step{before, after};
    // Let the text the last step ended with and this one started from be one shared copy.
    if (!m_steps.empty() && m_steps.back().after == before)
        step.before = m_steps.back().after;
    m_steps.push_back(std::move(step));
    m_done = m_steps.size();
}

std::optional<ListState> UndoHistory::undo()
{
    if (!canUndo())
        return std::nullopt;
    --m_done;
    return m_steps[m_done].before;
}

std::optional<ListState> UndoHistory::redo()
{
    if (!canRedo())
        return std::nullopt;
    ++m_done;
    return m_steps[m_done - 1].after;
}

void UndoHistory::clear()
{
    m_steps.clear();
    m_done = 0;
}

} // namespace lists
