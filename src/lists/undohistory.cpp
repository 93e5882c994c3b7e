/*
 * Splits list text into lines, finds where an edit's stretches end, and inverts edits and steps.
 * The history keeps done and undone steps in one vector split at m_done. undo() and redo() only
 * move that mark and hand back a step, which the caller must apply to the list.
 */
#include "lists/undohistory.h"

#include <algorithm>

namespace lists {

Stretch stretchOf(QStringView text)
{
    Stretch parts;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        parts.append(text.sliced(start, i - start).toString());
        // CR LF is one line end: "a\r\n\nb" gives "a", "", "b".
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Added even when empty, so a stretch always has a part for endOf() to read.
    parts.append(text.sliced(start).toString());
    return parts;
}

QString textOf(const Stretch &stretch)
{
    return stretch.join(QStringLiteral("\r\n"));
}

qsizetype lengthOf(const Stretch &stretch)
{
    qsizetype length = 2 * (stretch.size() - 1);
    for (const QString &part : stretch)
        length += part.size();
    return length;
}

namespace {

ListPlace endOf(ListPlace at, const Stretch &stretch)
{
    // From column 4, one part of length 3 ends at column 7; with more parts, the last one's length
    // alone is the column.
    if (stretch.size() == 1)
        return {at.line, at.column + stretch.front().size()};
    return {at.line + stretch.size() - 1, stretch.back().size()};
}

} // namespace

ListPlace ListEdit::removedEnd() const
{
    return endOf(at, removed);
}

ListPlace ListEdit::insertedEnd() const
{
    return endOf(at, inserted);
}

ListEdit ListEdit::inverse() const
{
    return {at, inserted, removed, whole};
}

ListStep ListStep::inverse() const
{
    ListStep back{{}, counterAfter, counterBefore, sent};
    back.edits.reserve(edits.size());
    // Each edit's place assumes the earlier edits are in, so the last goes first.
    std::for_each(edits.rbegin(), edits.rend(),
                  [&](const ListEdit &edit) { back.edits.push_back(edit.inverse()); });
    return back;
}

void UndoHistory::push(ListStep step)
{
    // Returning before the resize keeps the redo steps.
    if (step.changesNothing())
        return;
    m_steps.resize(m_done);
    m_steps.push_back(std::move(step));
    m_done = m_steps.size();
}

std::optional<ListStep> UndoHistory::undo()
{
    if (!canUndo())
        return std::nullopt;
    --m_done;
    return m_steps[m_done].inverse();
}

std::optional<ListStep> UndoHistory::redo()
{
    if (!canRedo())
        return std::nullopt;
    ++m_done;
    return m_steps[m_done - 1];
}

void UndoHistory::clear()
{
    m_steps.clear();
    m_done = 0;
}

} // namespace lists
