// Find in every list, and the desktop search that uses it, beside a bare read-and-search.

#include "search.h"

#include "lists/foldersearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace bench {

namespace {

/** Lists of about `bytes` each, one line in a thousand holding the needle. */
void writeFolder(const QString &folder, int lists, qsizetype bytes)
{
    for (int i = 0; i < lists; ++i) {
        QByteArray text;
        text.reserve(bytes + 64);
        for (int line = 0; text.size() < bytes; ++line)
            text += line % 1000 == 999
                        ? "#  buy the NEEDLE for list " + QByteArray::number(i) + "\r\n"
                        : "#  an item of some length, number " + QByteArray::number(line) + "\r\n";
        QFile file(QDir(folder).filePath(QStringLiteral("list %1.mv3").arg(i)));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }
}

qsizetype bareSearch(const QString &folder, const QString &needle)
{
    qsizetype found = 0;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.mv3")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (qsizetype at = 0; (at = text.indexOf(needle, at, Qt::CaseInsensitive)) >= 0; ++at)
            ++found;
    }
    return found;
}

Row searchRow(const QString &figure, int lists, qsizetype bytes, int runs)
{
    QTemporaryDir folder;
    writeFolder(folder.path(), lists, bytes);
    const QString needle = QStringLiteral("needle");
    const lists::FolderSearch search({needle});
    std::size_t found = 0;
    const double app = medianMs(runs, [&] { found = search.run(folder.path()).size(); });
    qsizetype bare = 0;
    const double floor = medianMs(runs, [&] { bare = bareSearch(folder.path(), needle); });
    if (qsizetype(found) != bare)
        qWarning("the searches found %zu and %lld", found, qint64(bare));
    return {QStringLiteral("find in every list"),
            figure,
            app,
            QStringLiteral("bare read and case-blind search"),
            floor,
            QStringLiteral("ms")};
}

} // namespace

QList<Row> searchFigures(const Runs &runs)
{
    const int n = std::max(3, 9 / runs.scale);
    return {searchRow(QStringLiteral("1,000 lists of 10 KB"), 1000, 10 * 1024, n),
            searchRow(QStringLiteral("10 lists of 10 MB"), 10, 10 * 1024 * 1024, n)};
}

} // namespace bench
