#include "lists/donemark.h"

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
    if (!isItem(line) || isDoneItem(line) == done)
        return line;
    QString marked = line;
    if (done)
        marked.insert(itemPrefix.size(), doneMark);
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

} // namespace lists
