#include "lists/listname.h"

namespace lists {

QString nameOfFile(const QString &fileName)
{
    return fileName.chopped(std::min<qsizetype>(4, fileName.size()));
}

QString fileOfName(const QString &name)
{
    return name + extension();
}

bool isDefaultFile(const QString &fileName)
{
    return fileName.compare(defaultFileName(), Qt::CaseInsensitive) == 0;
}

bool isDefaultName(const QString &name)
{
    return isDefaultFile(fileOfName(name));
}

QString fileOfEntry(const QString &entry)
{
    return entry == defaultEntry() ? defaultFileName() : fileOfName(entry);
}

NameCheck checkNewListName(const QString &answer, const QStringList &catalogue)
{
    if (answer.size() < 3)
        return NameCheck::TooShort;
    static const QString invalid = QStringLiteral("*?.:/\\|<>\"");
    for (QChar c : answer) {
        // Control characters are refused too: they are no part of a name a user means.
        if (invalid.contains(c) || c.category() == QChar::Other_Control)
            return NameCheck::InvalidCharacter;
    }
    if (isDefaultName(answer) || catalogue.contains(answer, Qt::CaseInsensitive))
        return NameCheck::SameName;
    return NameCheck::Accepted;
}

} // namespace lists
