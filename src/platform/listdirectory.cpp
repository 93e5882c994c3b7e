#include "platform/listdirectory.h"

#include "buildinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

// An installed program shares its folder with every other program; root could even write
// there, so writability alone does not tell.
bool isInstalledLocation(const QString &dir)
{
    // Canonical paths resolve symbolic links, so where /bin links to /usr/bin either spelling
    // matches. A listed folder that does not exist gives an empty path, which an existing program
    // folder never equals.
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    for (const QString &binDir :
         {QString::fromUtf8(buildinfo::installBinDir), QStringLiteral("/usr/bin"),
          QStringLiteral("/usr/local/bin"), QStringLiteral("/bin")}) {
        if (canonical == QFileInfo(binDir).canonicalFilePath())
            return true;
    }
    return false;
}

} // namespace

QString listDirectory()
{
    QString programDir = QCoreApplication::applicationDirPath();
    if (QFileInfo(programDir).isWritable() && !isInstalledLocation(programDir))
        return programDir;
    QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataDir);
    return dataDir;
}

QString listDirectory(const QString &commandLineFolder, const std::optional<QString> &chosen)
{
    if (!commandLineFolder.isEmpty())
        return commandLineFolder;
    // A chosen folder that is gone (a drive not mounted yet) is not made again here.
    if (chosen && QFileInfo(*chosen).isDir())
        return QDir(*chosen).absolutePath();
    return listDirectory();
}

} // namespace platform
