#include "lists/catalogue.h"

#include "lists/listname.h"

#include <QDir>

namespace lists {

void FileList::refresh()
{
    QDir dir(m_path);
    dir.setNameFilters({QStringLiteral("*.mv3")});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    m_files = dir.entryList();
}

QStringList catalogueEntries(const QStringList &fileNames)
{
    QStringList entries;
    entries.reserve(fileNames.size() + 1);
    entries.append(defaultEntry());
    for (const QString &fileName : fileNames) {
        if (!isDefaultFile(fileName))
            entries.append(nameOfFile(fileName));
    }
    return entries;
}

qsizetype entryIndexOf(const QStringList &entries, const QString &fileName)
{
    if (isDefaultFile(fileName))
        return entries.indexOf(defaultEntry(), 0);
    const QString name = nameOfFile(fileName);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace lists
