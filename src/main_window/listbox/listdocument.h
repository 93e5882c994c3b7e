#pragma once

#include "lists/undohistory.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class QPlainTextEdit;
class QTextDocument;

/**
 * The list text (lines joined by CR LF) as a text box holds it. A large list puts many lines
 * into one paragraph, joined by line separators, since every paragraph of a document costs
 * hundreds of bytes and a layout of its own; the characters a document would take for a
 * break of its own (or drop) are shown as private-use stand-ins. Both ways are exact.
 */
namespace listdocument {

/** From this many characters on, lines share paragraphs. */
constexpr qsizetype groupedFrom = 256 * 1024;
/** Lines in one paragraph of a large list. */
constexpr int linesPerParagraph = 64;
/** A run this long without a blank wraps anywhere: wrapping at words would cost its square. */
constexpr qsizetype longRun = 10000;

/**
 * Replaces the box's text. The old text goes before the wrap mode is chosen, so no old
 * line is ever laid out again. progress, when given, is called between parts of a large
 * text with the share done so far (0 to 1).
 */
void setText(QPlainTextEdit *box, const QString &text,
             const std::function<void(double)> &progress = {});
/**
 * Fills a box with a large text a part at a time, so that a caller may let the window answer
 * between parts. The box shows the whole text once fillPart() said so.
 */
class Filler
{
public:
    enum class Wrap {
        Known, // the whole text is looked at first for the wrap mode
        Found, // each part is, before it is shown: nothing reads the whole text at once
    };
    Filler(QPlainTextEdit *box, const QString &text, Wrap wrap);
    ~Filler();
    Filler(const Filler &) = delete;
    Filler &operator=(const Filler &) = delete;
    /** Shows about `units` characters more; true once the whole text is shown. */
    bool fillPart(qsizetype units);
    /** The share of the text shown so far, 0 to 1. */
    double share() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/** The list text the document holds. */
QString text(const QTextDocument *document);

/**
 * The new item as list text shows it: its lines joined by CR LF (each becomes a line of the
 * list), every other character as typed, in the form text() reads back.
 */
QString shownItem(const QTextDocument *itemDocument);

/** What setText() puts into the document for the text, in one piece. */
QString shown(const QString &text);
/** The list text of what a document shows. */
QString unshown(QStringView shownText);

/** The place in the list of a position in a document that setText() filled. */
lists::ListPlace placeAt(const QTextDocument *document, int position);
/** The position in the document of a place in the list; before any mark that stands for nothing. */
int positionOf(const QTextDocument *document, lists::ListPlace place);
/** The position of the character under a point of the box's viewport, not the gap nearest it. */
int characterAt(const QPlainTextEdit *box, QPoint at);
/** Makes the same edit in the document as in the list, touching only the paragraphs it spans. */
void applyEdit(QTextDocument *document, const lists::ListEdit &edit);
/**
 * Breaks the grouped paragraph in which a view of `rows` lines from visual line `topLine` ends
 * after the last of its lines that can show there, so that only those are laid out for it.
 */
void splitAtViewEnd(QTextDocument *document, int topLine, int rows);
/**
 * Hides the paragraphs of the done items among list lines `first` to `last`, or shows every
 * paragraph there again. A paragraph of many lines that holds a done item is first made one
 * paragraph a line, so that the lines around it stay shown; the positions stay the same, but
 * a caret inside such a paragraph is not kept there.
 */
void hideDoneItems(QTextDocument *document, qsizetype first, qsizetype last, bool hidden);
/** Numbers the paragraphs of a document filled some other way, reading its text. */
void numberBlocks(QTextDocument *document);
/** Whether every paragraph knows its line, as the edits keep them. */
bool blocksNumbered(const QTextDocument *document);

} // namespace listdocument
