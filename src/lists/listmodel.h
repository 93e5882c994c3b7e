#pragma once

#include "lists/encoding.h"
#include "lists/linemerge.h"
#include "lists/listfile.h"
#include "lists/undohistory.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace lists {

/**
 * Lines kept in chunks of about a thousand, so that an edit in a long list moves the lines of
 * the chunks it touches, not every line after it.
 */
class LineStore
{
public:
    qsizetype size() const { return m_size; }
    const QString &at(qsizetype line) const;
    const QString &back() const { return m_chunks.back().back(); }
    QStringList mid(qsizetype first, qsizetype count) const;
    QStringList toList() const { return mid(0, m_size); }
    /** The chunks in their order, each of one or more lines. */
    const std::vector<QStringList> &chunks() const { return m_chunks; }

    void assign(const QStringList &lines);
    /** Replaces `count` lines from `first` with others. */
    void splice(qsizetype first, qsizetype count, const QStringList &with);

private:
    struct Place
    {
        std::size_t chunk;
        qsizetype offset;
    };
    /** The chunk of a line; the end of the last chunk for the line after the last. */
    Place locate(qsizetype line) const;
    void appendChunks(const QStringList &lines, std::vector<QStringList> &to) const;

    std::vector<QStringList> m_chunks;
    qsizetype m_size = 0;
};

/**
 * Another text for the list shown, as the lines it changes: found where the whole text may be
 * read at leisure (a merge's thread), so that the list box rewrites only those lines.
 */
struct LinesChange
{
    QString text;              // lines joined by CR LF
    QStringList lines;         // the text's lines as a ListModel holds them, views into it
    QList<LineChange> changes; // from the lines of the text before
    int counter = 1;           // as a load of the file written from it counts it
};

/**
 * The lines of a text as a ListModel holds them (CR LF or a lone CR ends one), views into it:
 * no string of its own for each, so the text must outlive them.
 */
QStringList lineViews(const QString &text);
/** The same of a text given as its UTF-8, views into its bytes. */
QByteArrayList utf8TextLineViews(QByteArrayView utf8);

/** The change from a list's text to another, each as a ListModel holds it. */
LinesChange linesChange(const QString &before, const QString &after);
/** The same where the changes from the lines before are known already. */
LinesChange linesChange(QString after, QList<LineChange> changes);

/**
 * The list shown, as its lines, with the encoding and line end of its file and the item
 * counter `uSo`. The list text is the lines joined by CR LF. Every command is one step of
 * edits, each a place with what went and what came, and undo and redo replay those edits,
 * counter included; so a step costs the size of its change, and the text is never copied
 * whole to be kept.
 *
 * Each command answers the step it did, for a view to show, or nothing when it changed
 * nothing; undo() and redo() answer the step that took the list there.
 */
class ListModel
{
public:
    /** Add refuses a list text longer than this. */
    static constexpr qsizetype maxLength = 60000;
    /** A recovered text replaces the shown one only from this length on. */
    static constexpr qsizetype minRecoveredLength = 8;

    ListModel() { m_lines.assign({QString()}); }

    /** The lines; views into texts the model keeps, so a line kept beyond it must be copied. */
    QStringList lines() const { return m_lines.toList(); }
    qsizetype lineCount() const { return m_lines.size(); }
    const QString &line(qsizetype line) const { return m_lines.at(line); }
    QString text() const { return textOf(m_lines.toList()); }
    /** The length of text(), kept as the list changes. */
    qsizetype length() const { return m_length; }
    bool isEmpty() const { return m_length == 0; }
    /** Whether Add refuses another item. */
    bool isFull() const { return m_length > maxLength; }
    ListPlace end() const { return {m_lines.size() - 1, m_lines.back().size()}; }
    /** The text between two places, from before to. */
    Stretch stretch(ListPlace from, ListPlace to) const;
    /** The place of a character of text(), and back. */
    ListPlace placeAt(qsizetype offset) const;
    qsizetype offsetOf(ListPlace place) const;

    int counter() const { return m_counter; }
    void setCounter(int counter) { m_counter = counter; }
    Encoding encoding() const { return m_encoding; }
    void setEncoding(Encoding encoding) { m_encoding = encoding; }
    LineEnd lineEnd() const { return m_lineEnd; }
    void setLineEnd(LineEnd lineEnd) { m_lineEnd = lineEnd; }

    /** Holds a text as read or shown, with no step: the history starts afresh. */
    void setText(const QString &text);

    /** Add: the item (its lines joined by CR LF) as the next item line; the counter rises. */
    std::optional<ListStep> add(const QString &item);
    /** Remove: the text between two places; the counter stays. */
    std::optional<ListStep> remove(ListPlace from, ListPlace to);
    /** Clear: no text, the counter 0. */
    std::optional<ListStep> clear();
    /** Recover, a restored copy, a reload: another text and counter. */
    std::optional<ListStep> replaceText(const QString &text, int counter);
    /**
     * A merge: the lines `change` found changed replaced, each a line range of its own, where
     * the model holds the text `change` was found from. The whole text where the changes are
     * too many to be shown one by one.
     */
    std::optional<ListStep> replaceLines(const LinesChange &change);
    /** A recover that keeps the text: the counter alone. */
    std::optional<ListStep> recount(int counter);
    /** Moves `count` lines from `first` so that they start at line `to` of the result. */
    std::optional<ListStep> moveLines(qsizetype first, qsizetype count, qsizetype to);
    /** Replaces one line with a text (which may hold line ends). */
    std::optional<ListStep> replaceLine(qsizetype line, const QString &text);

    // Done marks (lists/donemark.h). Where done items are hidden, the commands leave them be.
    /**
     * Marks the items of lines `first` to `last` done, or open again when all of them are done
     * already; lines that are no items stay as they are. With `doneHidden`, only the open
     * items count, and are marked done.
     */
    std::optional<ListStep> toggleDone(qsizetype first, qsizetype last, bool doneHidden);
    /** Removes every done item with its line end; the counter stays. */
    std::optional<ListStep> removeDone();
    /** Remove while done items are hidden: the stretch, but for the done lines in it. */
    std::optional<ListStep> removeShown(ListPlace from, ListPlace to);
    /** How many lines are done items. */
    qsizetype doneCount() const;
    /**
     * Moving to another list: the `count` whole lines from `first` taken out, as sent to the
     * end of another list's file (see SentLines); the counter stays.
     */
    std::optional<ListStep> sendLines(qsizetype first, qsizetype count, const QString &path);
    /** Sort A to Z: the lines in sortedLines() order, as one step. */
    std::optional<ListStep> sortItems();
    /** The command undo() would undo, or redo() do again, as it was done; null if none. */
    const ListStep *nextUndo() const { return m_history.nextUndo(); }
    const ListStep *nextRedo() const { return m_history.nextRedo(); }

    std::optional<ListStep> undo();
    std::optional<ListStep> redo();
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    void clearHistory() { m_history.clear(); }

private:
    void apply(const ListEdit &edit);
    void apply(const ListStep &step);
    std::optional<ListStep> done(ListStep step);

    /** The lines of a text that the model keeps, for as long as it or its history may use them. */
    Stretch keptLinesOf(const QString &text);

    // Texts set whole, which lines of the list and of its steps may be views into.
    QStringList m_texts;
    LineStore m_lines; // never empty once made: the empty text is one empty line
    qsizetype m_length = 0;
    int m_counter = 1;
    Encoding m_encoding = Encoding::Utf8;
    LineEnd m_lineEnd = LineEnd::CrLf;
    UndoHistory m_history;
};

} // namespace lists
