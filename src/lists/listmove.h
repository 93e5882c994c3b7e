#pragma once

#include "lists/listfile.h"
#include "lists/listmodel.h"

#include <QString>
#include <QStringList>

namespace lists {

/**
 * Appends whole lines at the end of a list file read a moment ago (its lines need not be), with the
 * safe write: every line already there stays as it is, as do the file's encoding (where the lines
 * fit it, else the file becomes UTF-8), its line ends and its mode. A list that is shown only is
 * refused.
 */
WriteResult appendLines(const QString &path, const ListFile &file, const QStringList &lines);
/** The same, the file read now; a missing file is made. */
WriteResult appendLines(const QString &path, const QStringList &lines);

/**
 * A list's lines without lines once appended to it: the last run of them where they still
 * stand together, else, line by line, the last of each, so that lines another program added
 * or changed since stay. Lines no longer there are not looked for.
 */
QStringList withoutSentLines(const QStringList &lines, const QStringList &sent);

/**
 * Takes lines sent to a list file back out of it (see withoutSentLines), with the safe write;
 * a file that holds none of them is left as it is.
 */
WriteResult takeSentLinesBack(const QString &path, const QStringList &sent);

/**
 * Moves `count` whole lines of the list shown from `first` to the end of another list's file:
 * that file is written first, and only once it holds them are they taken out of the model, as
 * one step (a crash in between leaves them twice, never nowhere). Where the file cannot be
 * written the model stays as it is; the answer says why.
 */
WriteResult moveToList(ListModel &model, qsizetype first, qsizetype count, const QString &path);

/** What an undo or a redo over two lists came to. */
struct StepAcross
{
    std::optional<ListStep> step;  // the step that took the model there; none where refused
    std::optional<SentLines> sent; // the lines and the other list, where the step reached one
    WriteResult other;             // that list's write
};

/**
 * Undo and redo where the step moved lines to another list: that list's file is changed first
 * (the lines taken back out, or sent again), and where it cannot be written the model stays
 * as it is. Other steps are the model's own undo and redo.
 */
StepAcross undoAcross(ListModel &model);
StepAcross redoAcross(ListModel &model);

} // namespace lists
