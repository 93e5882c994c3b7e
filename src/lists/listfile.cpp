#include "lists/listfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace lists {

namespace {

// Trimmed of blanks only, as the old rule was: a tab is part of the line.
qsizetype trimmedLength(const QString &line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && line.at(begin) == u' ')
        ++begin;
    while (end > begin && line.at(end - 1) == u' ')
        --end;
    return end - begin;
}

QString failure(const QFileDevice &file)
{
    return file.errorString();
}

} // namespace

ListFile parseListFile(const QByteArray &bytes)
{
    DecodedText decoded = decode(bytes);
    const QString &text = decoded.text;
    ListFile file;
    file.encoding = decoded.encoding;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        file.lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        file.lines.append(text.sliced(start));
    return file;
}

ListFile readListFile(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    return parseListFile(file.readAll());
}

LoadedText loadedText(const QStringList &lines)
{
    LoadedText loaded;
    if (lines.isEmpty())
        return loaded;
    QString text = lines.first();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (trimmedLength(lines.at(i)) > 1) {
            text += u"\r\n";
            text += lines.at(i);
        }
    }
    loaded.text = std::move(text);
    loaded.counter = int(lines.size());
    return loaded;
}

LoadedText recoveredText(const QStringList &lines)
{
    LoadedText recovered;
    recovered.text = lines.join(QStringLiteral("\r\n"));
    recovered.counter = int(std::max<qsizetype>(1, lines.size()));
    return recovered;
}

WriteResult writeListFile(const QString &path, const QString &text, Encoding encoding)
{
    std::optional<QByteArray> encoded = encode(text, encoding);
    const Encoding used = encoded ? encoding : Encoding::Utf8;
    QByteArray bytes = encoded ? *std::move(encoded) : text.toUtf8();
    bytes += "\r\n";

    // Replace the link's target, not the link itself.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink())
        target = info.symLinkTarget();
    // A file we cannot read was loaded as an empty list; writing that back would lose it.
    const QFileInfo existing(target);
    if (existing.isFile() && !existing.isReadable())
        return {false, qt_error_string(EACCES)};

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return {false, failure(file)};
    // A full disk can give a short count with no error set; that must never be committed.
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        const QString reason = file.error() != QFileDevice::NoError
                                   ? failure(file)
                                   : QStringLiteral("No space left on device");
        file.cancelWriting();
        file.commit();
        return {false, reason};
    }
    if (!file.commit())
        return {false, failure(file)};
    return {true, {}, used};
}

CreateResult createListFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        return {CreateResult::Exists, {}};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // Another program may have made it in between.
        if (QFileInfo::exists(path))
            return {CreateResult::Exists, {}};
        return {CreateResult::Failed, file.errorString()};
    }
    file.close();
    return {CreateResult::Created, {}};
}

} // namespace lists
