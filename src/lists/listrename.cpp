#include "lists/listrename.h"

#include "lists/listname.h"
#include "lists/syncnames.h"

#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace lists {

namespace {

// The other list names the folder holds, folders and sync tools' files included: whatever
// the new file name would meet, in any letter case.
QStringList otherNames(const QString &folder, const QString &fileName)
{
    QStringList names;
    DIR *dir = ::opendir(nativeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = nameFromNative(QByteArray(entry->d_name));
        if (name != fileName && name.endsWith(extension(), Qt::CaseInsensitive))
            names.append(nameOfFile(name));
    }
    ::closedir(dir);
    return names;
}

int linkAndUnlink(int folder, const char *from, const char *to)
{
    if (::linkat(folder, from, folder, to, 0) != 0)
        return errno;
    if (::unlinkat(folder, from, 0) != 0) {
        const int error = errno;
        // Two names for one list would show it twice: the new one goes again.
        ::unlinkat(folder, to, 0);
        return error;
    }
    return 0;
}

} // namespace

int renameWithoutReplacing(const QString &folder, const QString &from, const QString &to,
                           RenameWay way)
{
    const int dir = ::open(nativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno;
    const QByteArray source = nativeName(from);
    const QByteArray target = nativeName(to);
    int error = 0;
    if (way == RenameWay::Automatic
        && ::renameat2(dir, source.constData(), dir, target.constData(), RENAME_NOREPLACE) != 0)
        error = errno;
    // Some file systems (and older kernels) know no RENAME_NOREPLACE.
    if (way == RenameWay::LinkAndUnlink || error == EINVAL || error == ENOSYS)
        error = linkAndUnlink(dir, source.constData(), target.constData());
    // The new name should survive a crash as the write's rename does.
    if (error == 0)
        ::fsync(dir);
    ::close(dir);
    return error;
}

RenameResult renameList(const QString &folder, const QString &fileName, const QString &newName,
                        RenameWay way)
{
    RenameResult result;
    result.fileName = fileName;
    if (isDefaultFile(fileName)) {
        result.status = RenameResult::DefaultList;
        return result;
    }
    // The extension stays as the folder spells it ("shop.MV3" becomes "milk.MV3").
    const QString suffix = fileName.right(extension().size());
    const QString target = newName + suffix;
    if (target == fileName) {
        result.status = RenameResult::Unchanged;
        return result;
    }
    const NameCheck check = checkNewListName(newName, otherNames(folder, fileName), folder);
    result.refusal = check;
    switch (check) {
    case NameCheck::TooShort:
        result.status = RenameResult::TooShort;
        return result;
    case NameCheck::BlankAtEnd:
    case NameCheck::InvalidCharacter:
    case NameCheck::TooLong:
    case NameCheck::SyncTemporary:
        result.status = RenameResult::InvalidName;
        return result;
    case NameCheck::SameName:
        result.status = RenameResult::SameName;
        return result;
    case NameCheck::Accepted:
        break;
    }
    const int error = renameWithoutReplacing(folder, fileName, target, way);
    if (error == EEXIST) {
        // Another program made that file since the folder was read.
        result.status = RenameResult::SameName;
    } else if (error != 0) {
        result.status = RenameResult::Failed;
        result.error = qt_error_string(error);
    } else {
        result.status = RenameResult::Renamed;
        result.fileName = target;
    }
    return result;
}

} // namespace lists
