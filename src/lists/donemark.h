#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace lists {

/** Begins every item line. */
inline constexpr QStringView itemPrefix = u"#  ";
/** Begins the text of an item that is done: `#  [x] buy milk`. Open items carry no mark. */
inline constexpr QStringView doneMark = u"[x] ";

bool isItem(QStringView line);
/** Whether a line is an item marked done, however the mark came there. */
bool isDoneItem(QStringView line);
/** The line with the done mark put in or taken out; a line that is no item stays as it is. */
QString withDone(const QString &line, bool done);
/**
 * The lines with each done item made as many characters that no search matches, so that a
 * search through the lines shown finds the same places as one through all of them.
 */
QStringList withDoneItemsBlanked(QStringList lines);

} // namespace lists
