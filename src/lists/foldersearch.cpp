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

// How much of a list is folded at a time, as whole lines.
constexpr qsizetype pieceLength = 1 << 16;

bool endsLine(char16_t c, bool crLf)
{
    return c == u'\r' || (c == u'\n' && !crLf);
}

qsizetype lineEndsIn(QStringView text, bool crLf)
{
    // Where lines end at CR LF, the CRs alone count them; elsewhere no CR LF is there.
    const qsizetype ends = std::count(text.utf16(), text.utf16() + text.size(), u'\r');
    return crLf ? ends : ends + std::count(text.utf16(), text.utf16() + text.size(), u'\n');
}

/**
 * The lines of a list's text as forEachLine() splits them, gone through in order: the line
 * `number` begins at `begin`.
 */
struct LineCursor
{
    QStringView text;
    bool crLf = false;
    qsizetype number = 0;
    qsizetype begin = 0;

    qsizetype end() const
    {
        return std::find_if(text.utf16() + begin, text.utf16() + text.size(),
                            [&](char16_t c) { return endsLine(c, crLf); })
               - text.utf16();
    }
    QStringView line() const { return text.sliced(begin, end() - begin); }
    void next()
    {
        const qsizetype lineEnd = end();
        begin = lineEnd
                + (lineEnd + 1 < text.size() && text.at(lineEnd) == u'\r'
                           && text.at(lineEnd + 1) == u'\n'
                       ? 2
                       : 1);
        ++number;
    }
    /** To the line that holds the character at `at`, from one before it. */
    void moveToPlace(qsizetype at)
    {
        const char16_t *data = text.utf16();
        const char16_t *lineStart = data + at;
        // The LF of a CR LF ends a line too, though a lone one is part of its line.
        while (lineStart > data + begin && !endsLine(lineStart[-1], crLf)
               && !(lineStart[-1] == u'\n' && lineStart - 1 > data && lineStart[-2] == u'\r'))
            --lineStart;
        number += lineEndsIn(text.sliced(begin, lineStart - data - begin), crLf);
        begin = lineStart - data;
    }
    void moveToLine(qsizetype line)
    {
        while (number < line)
            next();
    }
};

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
            searchLines(list.fileName, shownLines, found);
            continue;
        }
        const ListFile file = readListFile(dir.filePath(list.fileName), ReadAs::Text);
        searchText(list.fileName, file.text, file.crLf, found);
    }
    return found;
}

void FolderSearch::searchText(const QString &fileName, QStringView text, bool crLf,
                              std::vector<FolderMatch> &found) const
{
    // In pieces of whole lines, each folded into the same buffer: a large list costs no folded
    // copy of its own, nor fresh memory for one.
    QString folded;
    qsizetype firstLine = 0;
    for (qsizetype begin = 0; begin < text.size();) {
        LineCursor ending{text, crLf, 0, std::min(begin + pieceLength, text.size())};
        ending.next();
        const QStringView piece = text.sliced(begin, std::min(ending.begin, text.size()) - begin);
        folded.resize(0);
        TextFinder::appendFolded(folded, piece);
        firstLine += searchPiece(fileName, piece, folded, firstLine, crLf, found);
        begin += piece.size();
    }
}

void FolderSearch::searchLines(const QString &fileName, const QStringList &lines,
                               std::vector<FolderMatch> &found) const
{
    // A line holds no CR, which would have ended it: joined by CR LF, they part the same again.
    QString piece;
    QString folded;
    qsizetype firstLine = 0;
    for (qsizetype line = 0; line < lines.size();) {
        piece.resize(0);
        for (; line < lines.size() && piece.size() < pieceLength; ++line) {
            piece += lines.at(line);
            piece += u"\r\n";
        }
        folded.resize(0);
        TextFinder::appendFolded(folded, piece);
        firstLine += searchPiece(fileName, piece, folded, firstLine, true, found);
    }
}

qsizetype FolderSearch::searchPiece(const QString &fileName, QStringView piece, QStringView folded,
                                    qsizetype firstLine, bool crLf,
                                    std::vector<FolderMatch> &found) const
{
    // The longest term is looked for through the whole piece, and only the lines it is in are
    // looked at for the others. Folding keeps the line ends, so the lines of the two texts go
    // in step; in ASCII they are at the same places too.
    const QString &first
        = *std::max_element(m_terms.cbegin(), m_terms.cend(),
                            [](const QString &a, const QString &b) { return a.size() < b.size(); });
    const bool samePlaces = QtPrivate::isAscii(piece);
    LineCursor inFolded{folded, crLf};
    LineCursor inPiece{piece, crLf};
    for (qsizetype at = folded.indexOf(first); at >= 0;
         at = folded.indexOf(first, inFolded.begin)) {
        inFolded.moveToPlace(at);
        const QStringView line = inFolded.line();
        if (std::all_of(m_terms.cbegin(), m_terms.cend(),
                        [&](const QString &term) { return line.contains(term); })) {
            if (samePlaces)
                inPiece.begin = inFolded.begin;
            else
                inPiece.moveToLine(inFolded.number);
            found.push_back({fileName, firstLine + inFolded.number, inPiece.line().toString()});
        }
        inFolded.next();
        if (inFolded.begin >= folded.size())
            return inFolded.number;
    }
    inFolded.moveToPlace(folded.size());
    return inFolded.number;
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
