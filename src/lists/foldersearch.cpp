#include "lists/foldersearch.h"

#include "lists/catalogue.h"
#include "lists/findtext.h"
#include "lists/listfile.h"
#include "lists/listname.h"

#include <QDir>

#include <algorithm>
#include <sys/stat.h>
#include <utility>

namespace lists {

namespace {

struct Dated
{
    QString fileName;
    qint64 changed = 0; // nanoseconds since the epoch
};

qint64 changedAt(const QString &path)
{
    struct stat info = {};
    if (::stat(nativeName(path).constData(), &info) != 0)
        return 0;
    return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

} // namespace

FolderSearch::FolderSearch(const QStringList &terms)
{
    for (const QString &term : terms) {
        QString folded = TextFinder::fold(term);
        if (!folded.trimmed().isEmpty())
            m_terms.append(std::move(folded));
    }
    m_asciiTerms = std::all_of(m_terms.cbegin(), m_terms.cend(),
                               [](const QString &term) { return QtPrivate::isAscii(term); });
}

bool FolderSearch::matches(QStringView line) const
{
    if (m_terms.isEmpty())
        return false;
    // Most lines are ASCII, which folds to its lower case alone: compared in place.
    if (QtPrivate::isAscii(line)) {
        return m_asciiTerms
               && std::all_of(m_terms.cbegin(), m_terms.cend(), [&](const QString &term) {
                      return line.contains(term, Qt::CaseInsensitive);
                  });
    }
    const QString folded = TextFinder::fold(line);
    return std::all_of(m_terms.cbegin(), m_terms.cend(),
                       [&](const QString &term) { return folded.contains(term); });
}

std::vector<FolderMatch> FolderSearch::run(const QString &folder, const std::atomic_bool *stop,
                                           const QString &shownFile,
                                           const QStringList &shownLines) const
{
    std::vector<FolderMatch> found;
    if (m_terms.isEmpty())
        return found;
    FileList files;
    files.setPath(folder);
    files.refresh();
    const QDir dir(folder);
    std::vector<Dated> dated;
    dated.reserve(std::size_t(files.files().size()));
    for (const QString &fileName : files.files())
        dated.push_back({fileName, changedAt(dir.filePath(fileName))});
    // Newest first; the names' own order among lists of one time.
    std::stable_sort(dated.begin(), dated.end(),
                     [](const Dated &a, const Dated &b) { return a.changed > b.changed; });
    for (const Dated &list : dated) {
        if (stop && stop->load(std::memory_order_relaxed))
            break;
        if (!shownFile.isEmpty() && list.fileName == shownFile) {
            for (qsizetype i = 0; i < shownLines.size(); ++i) {
                if (matches(shownLines.at(i)))
                    found.push_back({list.fileName, i, shownLines.at(i)});
            }
            continue;
        }
        const ListFile file = readListFile(dir.filePath(list.fileName), ReadAs::Text);
        qsizetype i = 0;
        forEachLine(file.text, file.crLf, [&](QStringView line) {
            if (matches(line))
                found.push_back({list.fileName, i, line.toString()});
            ++i;
        });
    }
    return found;
}

QString entryOfFile(const QString &fileName)
{
    return isDefaultFile(fileName) ? defaultEntry() : nameOfFile(fileName);
}

QString itemText(const QString &line)
{
    const QString mark = QStringLiteral("#  ");
    return line.startsWith(mark) ? line.mid(mark.size()) : line;
}

qsizetype lineNow(const QStringList &lines, qsizetype line, const QString &text)
{
    if (line >= 0 && line < lines.size() && lines.at(line) == text)
        return line;
    return lines.indexOf(text);
}

} // namespace lists
