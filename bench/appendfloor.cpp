// The floor of the `--add` figure: a Qt Core program that appends one item to a list file
// with the same safe write, and nothing else (no guard, no settings, no bus).
//
//   molvane_append_floor FILE TEXT

#include "lists/appenditem.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    return lists::appendItem(args.at(1), args.at(2)).status == lists::AppendResult::Added ? 0 : 1;
}
