#include "lists/catalogue.h"

#include "lists/listname.h"
#include "lists/syncnames.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace lists {

namespace {

bool hasListExtension(const QString &fileName)
{
    return fileName.size() > extension().size()
           && fileName.endsWith(extension(), Qt::CaseInsensitive);
}

} // namespace

void FileList::refresh()
{
    // Read with readdir rather than QDir, which would turn bytes that are not UTF-8 into
    // U+FFFD and so lose the way back to the file.
    m_files.clear();
    const QByteArray folder = nativeName(m_path);
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray bytes(entry->d_name);
        const QString fileName = nameFromNative(bytes);
        // A sync tool's file in the making is not a list, though it ends like one.
        if (!hasListExtension(fileName) || isSyncTemporary(fileName))
            continue;
        // A link is followed; one that leads nowhere still shows, as any system file does.
        struct stat info = {};
        if (::stat((folder + '/' + bytes).constData(), &info) == 0 && S_ISDIR(info.st_mode))
            continue;
        m_files.append(fileName);
    }
    ::closedir(dir);
    std::sort(m_files.begin(), m_files.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
}

// The extension's letter case: a file is a list whatever the case of its ".mv3", and its
// entry is the name before it, letter case kept. An entry stands for the file whose name
// without the extension is the entry exactly, and is read and written under that file's own
// name (so "shop.MV3" stays "shop.MV3"); only a list with no file yet gets ".mv3" in lower
// case. The default list is "Molvane3.mv3", or else any file of that name in another case.
// Names that differ only in letter case are separate lists, each with its own entry.
QString FileList::fileOfEntry(const QString &entry) const
{
    if (entry == defaultEntry()) {
        if (m_files.contains(defaultFileName()))
            return defaultFileName();
        const auto found = std::find_if(m_files.cbegin(), m_files.cend(), isDefaultFile);
        return found != m_files.cend() ? *found : defaultFileName();
    }
    for (const QString &fileName : m_files) {
        if (!isDefaultFile(fileName) && nameOfFile(fileName) == entry)
            return fileName;
    }
    return fileOfName(entry);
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
    const qsizetype exact = entries.indexOf(name);
    if (exact >= 0)
        return exact;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace lists
