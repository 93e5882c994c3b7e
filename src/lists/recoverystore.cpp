#include "lists/recoverystore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace lists {

namespace {

constexpr QByteArrayView magic = "Molvane recovery copy 1\n";
const QLatin1String suffix(".recovery");

QString absolute(const QString &listPath)
{
    return QDir::cleanPath(QFileInfo(listPath).absoluteFilePath());
}

QByteArray hexHash(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The header: the magic line, the list's path percent-encoded on one line, then the text's
// length in bytes and its hash; the text follows.
QByteArray encodeCopy(const QString &listPath, const QString &text)
{
    const QByteArray body = text.toUtf8();
    QByteArray copy = magic.toByteArray();
    copy += listPath.toUtf8().toPercentEncoding("/") + '\n';
    copy += QByteArray::number(body.size()) + ' ' + hexHash(body) + '\n';
    copy += body;
    return copy;
}

std::optional<RecoveryCopy> decodeCopy(const QByteArray &copy)
{
    if (!copy.startsWith(magic))
        return std::nullopt;
    const qsizetype pathStart = magic.size();
    const qsizetype pathEnd = copy.indexOf('\n', pathStart);
    if (pathEnd < 0)
        return std::nullopt;
    const qsizetype sumEnd = copy.indexOf('\n', pathEnd + 1);
    if (sumEnd < 0)
        return std::nullopt;
    const QList<QByteArray> sum = copy.mid(pathEnd + 1, sumEnd - pathEnd - 1).split(' ');
    if (sum.size() != 2)
        return std::nullopt;
    bool counted = false;
    const qsizetype length = sum.at(0).toLongLong(&counted);
    const QByteArray body = copy.mid(sumEnd + 1);
    if (!counted || length != body.size() || sum.at(1) != hexHash(body))
        return std::nullopt;
    const QString path = QString::fromUtf8(
        QByteArray::fromPercentEncoding(copy.mid(pathStart, pathEnd - pathStart)));
    if (path.isEmpty() || QDir::isRelativePath(path))
        return std::nullopt;
    return RecoveryCopy{path, QString::fromUtf8(body)};
}

std::optional<RecoveryCopy> readCopy(const QString &file)
{
    const QFileInfo info(file);
    if (!info.isFile() || info.size() > RecoveryStore::maxCopySize)
        return std::nullopt;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read at most the limit: the file may have grown since it was measured.
    const QByteArray bytes = in.read(RecoveryStore::maxCopySize + 1);
    if (bytes.size() > RecoveryStore::maxCopySize || in.error() != QFileDevice::NoError)
        return std::nullopt;
    return decodeCopy(bytes);
}

} // namespace

RecoveryStore::RecoveryStore(const QString &folder)
    : m_folder(QDir::cleanPath(folder))
{
}

QString RecoveryStore::copyPath(const QString &listPath) const
{
    const QByteArray name = hexHash(absolute(listPath).toUtf8()).left(32);
    return m_folder + QLatin1Char('/') + QString::fromLatin1(name) + suffix;
}

RecoverySave RecoveryStore::save(const QString &listPath, const QString &text)
{
    const auto failed = [this](const QString &error) {
        const bool first = !m_failureReported;
        m_failureReported = true;
        return RecoverySave{false, first, error};
    };
    const QByteArray copy = encodeCopy(absolute(listPath), text);
    if (copy.size() > maxCopySize)
        return failed(QStringLiteral("The list is too large for a recovery copy"));
    if (!QDir(m_folder).exists()) {
        if (!QDir().mkpath(m_folder))
            return failed(QStringLiteral("%1 cannot be made").arg(m_folder));
        // Unwritten lists are nobody else's business.
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                            | QFileDevice::ExeOwner);
    }
    QSaveFile file(copyPath(listPath));
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(copy) != copy.size()) {
        const QString error = file.error() != QFileDevice::NoError
                                  ? file.errorString()
                                  : QStringLiteral("No space left on device");
        file.cancelWriting();
        file.commit();
        return failed(error);
    }
    if (!file.commit())
        return failed(file.errorString());
    return {true, false, {}};
}

bool RecoveryStore::remove(const QString &listPath)
{
    const QString path = copyPath(listPath);
    QFile::remove(path);
    const QFileInfo left(path);
    return !left.exists() && !left.isSymLink();
}

std::optional<QString> RecoveryStore::load(const QString &listPath) const
{
    const std::optional<RecoveryCopy> copy = readCopy(copyPath(listPath));
    // A copy under another list's name is not this list's text.
    if (!copy || copy->listPath != absolute(listPath))
        return std::nullopt;
    return copy->text;
}

QList<RecoveryCopy> RecoveryStore::pending() const
{
    QList<RecoveryCopy> copies;
    const QDir folder(m_folder);
    const QStringList names = folder.entryList(
        {QStringLiteral("*") + suffix}, QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        const QString file = folder.filePath(name);
        std::optional<RecoveryCopy> copy = readCopy(file);
        if (!copy || copyPath(copy->listPath) != file)
            continue;
        if (!QFileInfo(QFileInfo(copy->listPath).absolutePath()).isDir())
            continue;
        copies.append(*std::move(copy));
    }
    std::sort(copies.begin(), copies.end(),
              [](const RecoveryCopy &a, const RecoveryCopy &b) { return a.listPath < b.listPath; });
    return copies;
}

} // namespace lists
