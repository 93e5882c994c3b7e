#include "lists/catalogue.h"

#include "lists/listname.h"
#include "lists/syncnames.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace lists {

namespace {

bool hasListExtension(const QString &fileName)
{
    return fileName.size() > extension().size()
           && fileName.endsWith(extension(), Qt::CaseInsensitive);
}

// A link is followed; one that leads nowhere still shows, as any system file does. Most
// file systems tell the kind with the name, which spares a look at each file.
bool isFolder(const QByteArray &folder, const dirent &entry)
{
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_DIR;
    struct stat info = {};
    const QByteArray path = folder + '/' + entry.d_name;
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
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
    // Each name beside its letter-case fold, made once rather than at every comparison.
    std::vector<std::pair<QString, QString>> found;
    while (const dirent *entry = ::readdir(dir)) {
        QString fileName = nameFromNative(QByteArray(entry->d_name));
        // A sync tool's file in the making is not a list, though it ends like one.
        if (!hasListExtension(fileName) || isSyncTemporary(fileName) || isFolder(folder, *entry))
            continue;
        QString folded = fileName.toCaseFolded();
        found.emplace_back(std::move(folded), std::move(fileName));
    }
    ::closedir(dir);
    // Ignoring letter case, then names that differ only in it in a fixed order.
    std::sort(found.begin(), found.end());
    m_files.reserve(qsizetype(found.size()));
    for (auto &named : found)
        m_files.append(std::move(named.second));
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
