#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace lists {

class ListModel;
struct ListPlace;

/** Begins every item line. */
inline constexpr QStringView itemPrefix = u"#  ";
/** Begins the text of an item that is done: `#  [x] buy milk`. Open items carry no mark. */
inline constexpr QStringView doneMark = u"[x] ";

bool isItem(QStringView line);
/** Whether a line is an item marked done, however the mark came there. */
bool isDoneItem(QStringView line);
/** The line with the done mark put in or taken out; a line that is no item stays as it is. */
QString withDone(const QString &line, bool done);
/** The same two of a line given as its UTF-8 (or any ASCII-compatible) bytes. */
bool isDoneItem(QByteArrayView line);
QByteArray withDone(const QByteArray &line, bool done);
/**
 * The lines with each done item made as many characters that no search matches, so that a
 * search through the lines shown finds the same places as one through all of them.
 */
QStringList withDoneItemsBlanked(QStringList lines);

// While done items are hidden, what the lines shown hold and where they go.
/**
 * The text between two places as the lines shown hold it, each done item left out with its
 * line end; the lines joined by LF, as the clipboard takes text.
 */
QString shownText(const ListModel &model, ListPlace from, ListPlace to);
/**
 * Where Alt+Up (-1) or Alt+Down (+1) moves `count` lines from `first` while done items are
 * hidden: past the next line shown, the hidden lines between staying beside that line; the
 * line the moved ones start at in the result, or none where no line shown is left that way.
 */
std::optional<qsizetype> shownMoveTarget(const ListModel &model, qsizetype first, qsizetype count,
                                         int by);

} // namespace lists
