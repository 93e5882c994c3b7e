#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace lists {

/** A place in a list: the line and the column (in UTF-16 units) within it. */
struct ListPlace
{
    qsizetype line = 0;
    qsizetype column = 0;

    friend bool operator==(const ListPlace &, const ListPlace &) = default;
    friend bool operator<(const ListPlace &a, const ListPlace &b)
    {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    }
    friend bool operator<=(const ListPlace &a, const ListPlace &b) { return !(b < a); }
};

/**
 * A stretch of list text as its lines: the parts between its line ends, so a stretch with no
 * line end is one part and the empty stretch is one empty part. Held this way, a stretch of
 * whole lines shares their text with the list it came from.
 */
using Stretch = QStringList;

/** The stretch of a text whose lines end at CR LF, a lone CR or a lone LF. */
Stretch stretchOf(QStringView text);
/** The stretch's text, its lines joined by CR LF. */
QString textOf(const Stretch &stretch);
/** The length of textOf(), without building it. */
qsizetype lengthOf(const Stretch &stretch);

/** One change of a list: at a place, what went and what came. */
struct ListEdit
{
    ListPlace at;
    Stretch removed{QString()};
    Stretch inserted{QString()};
    // The edit replaces the whole text, so a view shows the new text afresh.
    bool whole = false;

    /** Where the removed stretch ended, in the list before the edit. */
    ListPlace removedEnd() const;
    /** Where the inserted stretch ends, in the list after the edit. */
    ListPlace insertedEnd() const;
    /** The edit that takes the list back. */
    ListEdit inverse() const;
};

/**
 * Lines that a command sent to the end of another list's file; undoing the command takes
 * them back out of it, and doing it again sends them again.
 */
struct SentLines
{
    QString path; // the other list's file
    QStringList lines;
};

/** One command on a list: its edits, done in order, and the item counter before and after. */
struct ListStep
{
    // Not an aggregate, so that a step made without `sent` leaves out no initializer.
    ListStep(std::vector<ListEdit> edits_ = {}, int before = 0, int after = 0,
             std::optional<SentLines> sent_ = {})
        : edits(std::move(edits_))
        , counterBefore(before)
        , counterAfter(after)
        , sent(std::move(sent_))
    {
    }

    std::vector<ListEdit> edits;
    int counterBefore = 0;
    int counterAfter = 0;
    // What the command did to another list, which its undo and redo do there first.
    std::optional<SentLines> sent;

    /** The step that takes the list back: the edits inverted, last first. */
    ListStep inverse() const;
    bool changesNothing() const { return edits.empty() && counterBefore == counterAfter; }
};

/**
 * The undo history of the list shown: each step is one item command (Add, Remove, Clear,
 * Recover...) as the edits it made, so a step costs the size of its change, not of the list.
 * Steps are not limited.
 */
class UndoHistory
{
public:
    /** Records one command; a command that changed nothing records nothing. Drops the redo steps.
     */
    void push(ListStep step);
    /** The step that undoes the last command done, or nothing when there is none. */
    std::optional<ListStep> undo();
    /** The last command undone, to do again, or nothing when there is none. */
    std::optional<ListStep> redo();
    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    /** The command that undo() would undo, or redo() do again, as it was done; null if none. */
    const ListStep *nextUndo() const { return canUndo() ? &m_steps[m_done - 1] : nullptr; }
    const ListStep *nextRedo() const { return canRedo() ? &m_steps[m_done] : nullptr; }
    /** Forgets every step: the list was reloaded from outside or another list is shown. */
    void clear();

private:
    std::vector<ListStep> m_steps;
    std::size_t m_done = 0; // steps [0, m_done) are done, the rest can be redone
};

} // namespace lists
