#pragma once

#include <QString>
#include <QStringList>

namespace lists {

inline QString defaultFileName()
{
    return QStringLiteral("Molvane3.mv3");
}
inline QString defaultEntry()
{
    return QStringLiteral("<-- Default -->");
}
inline QString extension()
{
    return QStringLiteral(".mv3");
}

/** The list's name: its file name without the last four characters. */
QString nameOfFile(const QString &fileName);
/** The list's file name: its name followed by ".mv3". */
QString fileOfName(const QString &name);
/** True for the default list's file or base name, in any letter case. */
bool isDefaultFile(const QString &fileName);
bool isDefaultName(const QString &name);
/** The file name a catalogue entry stands for. */
QString fileOfEntry(const QString &entry);

enum class NameCheck { TooShort, InvalidCharacter, SameName, Accepted };

/** Whether an answer to New List may name a new list, given the catalogue's entries. */
NameCheck checkNewListName(const QString &answer, const QStringList &catalogue);

} // namespace lists
