#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <vector>

namespace lists {

/** A line of a list that holds every term searched. */
struct FolderMatch
{
    QString fileName; // as the folder spells it
    qsizetype line = 0;
    QString text; // the whole line, as the list holds it
};

/**
 * Looks through every list of a folder for the lines that hold all the terms, ignoring
 * letter case and accents as Find does; reads the files and changes none. Made once, it may
 * be run on any thread.
 */
class FolderSearch
{
public:
    explicit FolderSearch(const QStringList &terms);

    /** No term folds to more than blanks (accents alone, say): nothing is ever found. */
    bool isEmpty() const { return m_terms.isEmpty(); }
    bool matches(QStringView line) const;

    /**
     * The matches, the newest list first (by the time its file was changed, then by name),
     * each list's in its order. Gives up, with what it found so far, once `stop` is set. The
     * list `shownFile`, where given, is searched as `shownLines`, not as its file holds it.
     */
    std::vector<FolderMatch> run(const QString &folder, const std::atomic_bool *stop = nullptr,
                                 const QString &shownFile = {},
                                 const QStringList &shownLines = {}) const;

private:
    /** Adds the matches of one list's text, as a read of it splits its lines. */
    void searchText(const QString &fileName, QStringView text, bool crLf,
                    std::vector<FolderMatch> &found) const;
    /** The same for the lines of a list as the window holds them. */
    void searchLines(const QString &fileName, const QStringList &lines,
                     std::vector<FolderMatch> &found) const;
    /** The same for whole lines of it from `firstLine`, folded already; how many they are. */
    qsizetype searchPiece(const QString &fileName, QStringView piece, QStringView folded,
                          qsizetype firstLine, bool crLf, std::vector<FolderMatch> &found) const;

    QStringList m_terms; // folded
    bool m_asciiTerms = true;
};

/** The catalogue entry that shows a list file. */
QString entryOfFile(const QString &fileName);
/** The text of an item line without its mark; any other line as it is. */
QString itemText(const QString &line);
/**
 * Where a line found earlier is now: at `line` if it still holds `text`, else the first line
 * that does (the list changed since); -1 where none does.
 */
qsizetype lineNow(const QStringList &lines, qsizetype line, const QString &text);

} // namespace lists
