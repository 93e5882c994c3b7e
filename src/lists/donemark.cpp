/*
 * Reads and edits the done mark in an item's own line, given as UTF-16 text or as bytes.
 * withDone() relies on isDoneItem() to tell whether there is anything to change. The last two
 * functions walk a ListModel and use the same test to pass over hidden lines.
 */
#include "lists/donemark.h"

#include "lists/listmodel.h"

#include <utility>

namespace lists {

bool isItem(QStringView line)
{
    return line.startsWith(itemPrefix);
}

bool isDoneItem(QStringView line)
{
    return isItem(line) && line.sliced(itemPrefix.size()).startsWith(doneMark);
}

QString withDone(const QString &line, bool done)
{
    // Returning early where the state already fits keeps a second mark from going in, and means
    // the removal below cuts only a mark that is there. "#  milk" becomes "#  [x] milk": four
    // characters put in at index 3.
    if (!isItem(line) || isDoneItem(line) == done)
        return line;
    QString marked = line;
    if (done)
        marked.insert(itemPrefix.size(), doneMark);
    else
        marked.remove(itemPrefix.size(), doneMark.size());
    return marked;
}

bool isDoneItem(QByteArrayView line)
{
    // The marks are ASCII: as Latin-1 their bytes are their characters.
    const QLatin1StringView latin1(line);
    return latin1.startsWith(itemPrefix) && latin1.sliced(itemPrefix.size()).startsWith(doneMark);
}

QByteArray withDone(const QByteArray &line, bool done)
{
    if (!QLatin1StringView(line).startsWith(itemPrefix) || isDoneItem(line) == done)
        return line;
    QByteArray marked = line;
    if (done)
        marked.insert(itemPrefix.size(), doneMark.toLatin1());
    else
        marked.remove(itemPrefix.size(), doneMark.size());
    return marked;
}

QStringList withDoneItemsBlanked(QStringList lines)
{
    for (QString &line : lines) {
        if (isDoneItem(line))
            line = QString(line.size(), QChar(u'\uFFFF')); // a noncharacter, never typed
    }
    return lines;
}

QString shownText(const ListModel &model, ListPlace from, ListPlace to)
{
    if (to < from)
        std::swap(from, to);
    // A stretch that ends where a line begins holds the line end before it, not that line.
    const bool endsAtLineStart = to.column == 0 && to.line > from.line;
    const qsizetype last = endsAtLineStart ? to.line - 1 : to.line;
    QStringList shown;
    for (qsizetype line = from.line; line <= last; ++line) {
        const QString &text = model.line(line);
        if (isDoneItem(text))
            continue;
        const qsizetype start = line == from.line ? std::min(from.column, text.size()) : 0;
        const qsizetype end = line == to.line ? std::min(to.column, text.size()) : text.size();
        shown.append(text.sliced(start, std::max<qsizetype>(start, end) - start));
    }
    QString joined = shown.join(u'\n');
    if (endsAtLineStart && !shown.isEmpty())
        joined += u'\n';
    return joined;
}

std::optional<qsizetype> shownMoveTarget(const ListModel &model, qsizetype first, qsizetype count,
                                         int by)
{
    qsizetype passed = by < 0 ? first - 1 : first + count;
    while (passed >= 0 && passed < model.lineCount() && isDoneItem(model.line(passed)))
        passed += by;
    if (passed < 0 || passed >= model.lineCount())
        return std::nullopt;
    // Up, the lines go in front of the one passed; down, behind it.
    return by < 0 ? passed : passed - count + 1;
}

} // namespace lists
