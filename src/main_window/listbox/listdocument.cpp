#include "main_window/listbox/listdocument.h"

#include "lists/donemark.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace listdocument {

namespace {

// A document breaks a paragraph at these, or drops them; each is shown as a stand-in.
constexpr char16_t specials[] = {u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1'};
constexpr char16_t firstStandIn = u'\uF8F0'; // then one for each special
// Put before a stand-in's own value where the text holds it, so it is kept as it is.
constexpr char16_t escape = u'\uF8F4';
// Ends a paragraph that the line goes on after: a line longer than any item is cut into
// paragraphs, since a document lays out a paragraph whole, however long, as soon as any of
// it is in view.
constexpr char16_t goesOn = u'\uF8F5';
// An LF inside a line of a file whose lines end at CR LF: part of the line, not a break.
constexpr char16_t loneLineFeed = u'\uF8F6';
constexpr char16_t lastReserved = loneLineFeed;
constexpr qsizetype longestParagraph = 16384;
// Parts of a large text between which progress is told and the window paints.
constexpr qsizetype partSize = 1 << 20;

constexpr QChar lineSeparator(u'\u2028');

bool isReserved(QChar c)
{
    return c.unicode() >= firstStandIn && c.unicode() <= lastReserved;
}

int specialIndex(QChar c)
{
    for (int i = 0; i < int(std::size(specials)); ++i) {
        if (c.unicode() == specials[i])
            return i;
    }
    return -1;
}

bool needsCare(QChar c)
{
    return c == u'\r' || c == u'\n' || isReserved(c) || specialIndex(c) >= 0;
}

bool hasLongUnbrokenRun(const QString &text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > longRun)
            return true;
    }
    return false;
}

/** Turns the list text into what the document shows, a part at a time. */
class Shower
{
public:
    // blockLines, when given, gets the list line that each paragraph after the first starts in.
    explicit Shower(qsizetype size, std::vector<int> *blockLines = nullptr)
        : m_grouped(size >= groupedFrom)
        , m_blockLines(blockLines)
    {
    }

    void append(QStringView part, QString &out)
    {
        const qsizetype size = part.size();
        qsizetype i = 0;
        while (i < size) {
            qsizetype run = i;
            while (run < size && !needsCare(part[run]))
                ++run;
            appendPlain(part.sliced(i, run - i), out);
            if (run == size)
                break;
            const QChar c = part[run];
            i = run + 1;
            if (c == u'\n') {
                appendUnit(out, QChar(loneLineFeed));
            } else if (c == u'\r') {
                if (i < size && part[i] == u'\n')
                    ++i;
                m_lineLength = 0;
                ++m_line;
                if (m_grouped && ++m_lines < linesPerParagraph) {
                    out += lineSeparator;
                } else {
                    out += u'\n';
                    m_lines = 0;
                    startsBlock();
                }
            } else if (const int special = specialIndex(c); special >= 0) {
                appendUnit(out, QChar(char16_t(firstStandIn + special)));
            } else {
                appendUnit(out, QChar(escape), c);
            }
        }
    }

private:
    void cut(QString &out)
    {
        out += QChar(goesOn);
        out += u'\n';
        m_lines = 0;
        m_lineLength = 0;
        startsBlock();
    }

    void startsBlock()
    {
        if (m_blockLines)
            m_blockLines->push_back(int(m_line));
    }

    void appendPlain(QStringView from, QString &out)
    {
        while (!from.isEmpty()) {
            if (m_lineLength >= longestParagraph)
                cut(out);
            qsizetype take = std::min(from.size(), longestParagraph - m_lineLength);
            // A character of two code units stays whole.
            if (take < from.size() && from[take - 1].isHighSurrogate() && --take == 0) {
                cut(out);
                continue;
            }
            out += from.first(take);
            m_lineLength += take;
            from = from.sliced(take);
        }
    }

    void appendUnit(QString &out, QChar first, QChar second = {})
    {
        const qsizetype units = second.isNull() ? 1 : 2;
        if (m_lineLength + units > longestParagraph)
            cut(out);
        out += first;
        if (!second.isNull())
            out += second;
        m_lineLength += units;
    }

    bool m_grouped;
    std::vector<int> *m_blockLines;
    qsizetype m_line = 0;
    int m_lines = 0;
    qsizetype m_lineLength = 0;
};

/** Appends a paragraph's text as list text; false when the line goes on after it. */
bool appendUnshown(QStringView shownText, QString &out)
{
    const qsizetype size = shownText.size();
    qsizetype i = 0;
    while (i < size) {
        qsizetype run = i;
        while (run < size && !isReserved(shownText[run]) && shownText[run] != lineSeparator)
            ++run;
        out += shownText.sliced(i, run - i);
        if (run == size)
            break;
        const QChar c = shownText[run];
        i = run + 1;
        if (c == lineSeparator) {
            out += u"\r\n";
        } else if (c == escape && i < size && isReserved(shownText[i])) {
            out += shownText[i];
            ++i;
        } else if (c.unicode() >= firstStandIn && c.unicode() < escape) {
            out += QChar(specials[c.unicode() - firstStandIn]);
        } else if (c == loneLineFeed) {
            out += u'\n';
        } else if (c == goesOn && i == size) {
            return false;
        } else {
            out += c; // an escape or a mark whose partner was removed stays as it is
        }
    }
    return true;
}

QString unshownParagraphs(QStringView shownText, QChar paragraphBreak)
{
    QString out;
    out.reserve(shownText.size());
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = shownText.indexOf(paragraphBreak, start);
        const QStringView paragraph
            = shownText.sliced(start, (end < 0 ? shownText.size() : end) - start);
        const bool ends = appendUnshown(paragraph, out);
        if (end < 0)
            break;
        if (ends)
            out += u"\r\n";
        start = end + 1;
    }
    return out;
}

// Each paragraph keeps, as its user state, the list line its first character belongs to, so
// that a place in the document becomes a place in the list without reading what comes before.

void numberBlocksAs(QTextDocument *document, const std::vector<int> &blockLines)
{
    Q_ASSERT(qsizetype(blockLines.size()) == document->blockCount());
    auto line = blockLines.begin();
    for (QTextBlock block = document->firstBlock(); block.isValid() && line != blockLines.end();
         block = block.next(), ++line)
        block.setUserState(*line);
}

bool goesOnAfter(const QString &paragraph)
{
    if (paragraph.isEmpty() || paragraph.back() != goesOn)
        return false;
    // Escapes pair from the left: after an odd run of them, the mark is a character of the text.
    qsizetype escapes = 0;
    for (qsizetype i = paragraph.size() - 2; i >= 0 && paragraph[i] == escape; --i)
        ++escapes;
    return escapes % 2 == 0;
}

/** The list line that starts the paragraph after one that starts at line `line`. */
int lineAfter(const QString &paragraph, int line)
{
    return line + int(paragraph.count(lineSeparator)) + (goesOnAfter(paragraph) ? 0 : 1);
}

/** List characters a paragraph's text holds from `from` to `to`, as unshown() reads them. */
qsizetype listLength(const QString &paragraph, qsizetype from, qsizetype to)
{
    qsizetype length = 0;
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = paragraph[i];
        if (c == escape && i + 1 < paragraph.size() && isReserved(paragraph[i + 1])) {
            if (i + 1 == to)
                break; // between an escape and its character: before both
            ++i;
        } else if (c == goesOn && i + 1 == paragraph.size()) {
            continue;
        }
        ++length;
    }
    return length;
}

/** The first paragraph of the list line that `block` holds the start or a part of. */
QTextBlock lineStartBlock(QTextBlock block)
{
    for (QTextBlock previous = block.previous(); previous.isValid() && goesOnAfter(previous.text());
         previous = previous.previous())
        block = previous;
    return block;
}

/**
 * Inserts as QTextCursor::insertText() does, but without laying out the paragraph the cursor
 * ends in: in an edit block the cursor marks where it stands as found later, by the paint
 * that needs it, where on its own it lays that paragraph out at once.
 */
void insertLaidOutLater(QTextCursor &cursor, const QString &text)
{
    cursor.beginEditBlock();
    if (text.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(text);
    cursor.endEditBlock();
}

} // namespace

QString shown(const QString &text)
{
    QString out;
    out.reserve(text.size());
    Shower shower(text.size());
    shower.append(text, out);
    return out;
}

QString unshown(QStringView shownText)
{
    return unshownParagraphs(shownText, u'\n');
}

void setText(QPlainTextEdit *box, const QString &text, const std::function<void(double)> &progress)
{
    box->clear();
    box->setWordWrapMode(hasLongUnbrokenRun(text) ? QTextOption::WrapAnywhere
                                                  : QTextOption::WrapAtWordBoundaryOrAnywhere);
    std::vector<int> blockLines{0};
    if (text.size() < groupedFrom) {
        QString out;
        out.reserve(text.size());
        Shower shower(text.size(), &blockLines);
        shower.append(text, out);
        box->setPlainText(out);
        numberBlocksAs(box->document(), blockLines);
        return;
    }
    if (progress)
        progress(0);
    Filler filler(box, text, Filler::Wrap::Known);
    while (!filler.fillPart(partSize)) {
        if (progress)
            progress(filler.share());
    }
    if (progress)
        progress(1);
}

struct Filler::State
{
    QPlainTextEdit *box;
    QString text;
    qsizetype at = 0;
    std::vector<int> blockLines{0};
    Shower shower;
    QTextCursor end;
    QString part;
    bool wrapsAnywhere = false;
    qsizetype run = 0; // characters since the last blank, across parts
    bool centersOnScroll = false;
};

Filler::Filler(QPlainTextEdit *box, const QString &text, Wrap wrap)
{
    box->clear();
    const bool anywhere = wrap == Wrap::Known && hasLongUnbrokenRun(text);
    box->setWordWrapMode(anywhere ? QTextOption::WrapAnywhere
                                  : QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_state.reset(new State{box,
                            text,
                            0,
                            {0},
                            Shower(text.size()),
                            QTextCursor(box->document()),
                            {},
                            anywhere || wrap == Wrap::Known,
                            0});
    m_state->shower = Shower(text.size(), &m_state->blockLines);
    // The box fits its scroll range to the last page whenever the text grows, laying out the
    // paragraphs at the end; centred, it counts lines alone, until the whole text is in.
    m_state->centersOnScroll = box->centerOnScroll();
    box->setCenterOnScroll(true);
}

Filler::~Filler()
{
    m_state->box->setCenterOnScroll(m_state->centersOnScroll);
}

double Filler::share() const
{
    return m_state->text.isEmpty() ? 1 : double(m_state->at) / double(m_state->text.size());
}

bool Filler::fillPart(qsizetype units)
{
    State &s = *m_state;
    const QString &text = s.text;
    if (s.at < text.size()) {
        qsizetype next = std::min(text.size(), s.at + units);
        if (next < text.size() && text.at(next - 1) == u'\r' && text.at(next) == u'\n')
            ++next;
        const QStringView piece = QStringView(text).sliced(s.at, next - s.at);
        if (!s.wrapsAnywhere) {
            // Found only now: the parts shown so far have no such run, so wrap no longer by words.
            for (const QChar c : piece) {
                s.run = c.isSpace() ? 0 : s.run + 1;
                if (s.run > longRun) {
                    s.box->setWordWrapMode(QTextOption::WrapAnywhere);
                    s.wrapsAnywhere = true;
                    break;
                }
            }
        }
        // In parts, so that no shown copy of the whole text is ever held beside the document's.
        s.part.clear();
        s.shower.append(piece, s.part);
        insertLaidOutLater(s.end, s.part);
        s.at = next;
    }
    if (s.at < text.size())
        return false;
    s.box->setCenterOnScroll(s.centersOnScroll);
    numberBlocksAs(s.box->document(), s.blockLines);
    s.box->setTextCursor(QTextCursor(s.box->document()));
    s.box->verticalScrollBar()->setValue(0);
    return true;
}

QString shownItem(const QTextDocument *itemDocument)
{
    QString item;
    for (QTextBlock block = itemDocument->firstBlock(); block.isValid(); block = block.next()) {
        if (block != itemDocument->firstBlock())
            item += u"\r\n";
        item += block.text();
    }
    return shown(item);
}

QString text(const QTextDocument *document)
{
    // One copy of a small text is cheaper than one per paragraph; a large text has few
    // paragraphs, and no second copy of it is held.
    if (document->characterCount() < groupedFrom)
        return unshownParagraphs(document->toRawText(), QChar::ParagraphSeparator);
    QString out;
    out.reserve(document->characterCount() + document->blockCount());
    for (QTextBlock block = document->firstBlock(); block.isValid();) {
        const bool ends = appendUnshown(block.text(), out);
        block = block.next();
        if (block.isValid() && ends)
            out += u"\r\n";
    }
    return out;
}

lists::ListPlace placeAt(const QTextDocument *document, int position)
{
    const QTextBlock block = document->findBlock(position);
    lists::ListPlace place{block.userState(), 0};
    // A paragraph that goes on a line begun before it: count the line's earlier parts.
    for (QTextBlock previous = block.previous(); previous.isValid();
         previous = previous.previous()) {
        const QString text = previous.text();
        if (!goesOnAfter(text))
            break;
        const qsizetype lineStart = text.lastIndexOf(lineSeparator) + 1;
        place.column += listLength(text, lineStart, text.size());
        if (lineStart > 0)
            break;
    }
    const QString text = block.text();
    const qsizetype to = std::min<qsizetype>(position - block.position(), text.size());
    const qsizetype lineStart = text.first(to).lastIndexOf(lineSeparator) + 1;
    if (lineStart > 0) {
        place.line += text.first(lineStart).count(lineSeparator);
        place.column = 0;
    }
    place.column += listLength(text, lineStart, to);
    return place;
}

int positionOf(const QTextDocument *document, lists::ListPlace place)
{
    // The last paragraph that starts at or before the line.
    int low = 0;
    int high = document->blockCount() - 1;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (document->findBlockByNumber(middle).userState() <= place.line)
            low = middle;
        else
            high = middle - 1;
    }
    QTextBlock block = lineStartBlock(document->findBlockByNumber(low));
    qsizetype line = block.userState();
    qsizetype column = 0;
    for (; block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (line == place.line && column == place.column)
                return block.position() + int(i);
            const QChar c = text[i];
            if (c == lineSeparator) {
                ++line;
                column = 0;
            } else if (c == goesOn && i + 1 == text.size()) {
                break;
            } else {
                if (c == escape && i + 1 < text.size() && isReserved(text[i + 1]))
                    ++i;
                ++column;
            }
        }
        if (goesOnAfter(text))
            continue;
        if (line == place.line && column == place.column)
            return block.position() + int(text.size());
        ++line;
        column = 0;
    }
    Q_ASSERT_X(false, "positionOf", "a place past the end of the list");
    return document->characterCount() - 1;
}

void applyEdit(QTextDocument *document, const lists::ListEdit &edit)
{
    const int from = positionOf(document, edit.at);
    const int to = positionOf(document, edit.removedEnd());
    const QTextBlock first = document->findBlock(from);
    const QTextBlock last = document->findBlock(to);
    const QString firstText = first.text();
    const QString lastText = last.text();
    // A paragraph of many lines that the edit touches is laid out whole again, even where
    // out of view: it becomes a paragraph a line, of which only those in view are laid out.
    const bool ungroupFirst = firstText.contains(lineSeparator);
    const bool ungroupLast = lastText.contains(lineSeparator);
    const auto ungrouped = [](QString text) { return text.replace(lineSeparator, u'\n'); };
    const int start = ungroupFirst ? first.position() : from;
    const int end = ungroupLast ? last.position() + int(lastText.size()) : to;
    const QString inserted = shown(lists::textOf(edit.inserted));
    const QString tail = ungroupLast ? ungrouped(lastText.sliced(to - last.position())) : QString();
    const QString head
        = ungroupFirst ? ungrouped(firstText.first(from - first.position())) : QString();
    const int firstNumber = first.blockNumber();
    // Its first character stays the same line's, whether the edit rewrote it or not.
    const int firstLine = first.userState();

    // Written in an order that leaves a caret or a selection at the edit where the box would
    // leave it, at the edit's start (what comes is put behind what goes, the ungrouped head
    // in front of the old one), so that no caret need be set again; in one edit block, so that
    // the paragraph the cursor ends in is laid out by the paint that shows it, if any.
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setPosition(end);
    cursor.insertText(inserted + tail);
    cursor.setPosition(from);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (!head.isEmpty()) {
        cursor.setPosition(start);
        cursor.insertText(head);
        cursor.setPosition(start + int(head.size()));
        cursor.setPosition(from + int(head.size()), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    const int replacedEnd = from + int(inserted.size() + tail.size());

    // The paragraphs the edit wrote are numbered by their text, those after it moved as a whole.
    const int changed = document->findBlock(replacedEnd).blockNumber();
    const int shift = int(edit.inserted.size() - edit.removed.size());
    QTextBlock block = document->findBlockByNumber(firstNumber);
    int line = firstLine;
    for (int number = firstNumber; number <= changed; ++number, block = block.next()) {
        block.setUserState(line);
        line = lineAfter(block.text(), line);
    }
    for (; shift != 0 && block.isValid(); block = block.next())
        block.setUserState(block.userState() + shift);
}

void splitAtViewEnd(QTextDocument *document, int topLine, int rows)
{
    QTextBlock block = document->findBlockByLineNumber(topLine);
    if (!block.isValid())
        return;
    // A list line takes one visual line or more: as many list lines as rows always fill the view.
    int left = rows + std::max(0, topLine - block.firstLineNumber());
    for (; block.isValid() && left > 0; block = block.next()) {
        if (const int laidOut = block.layout()->lineCount(); laidOut > 0) {
            left -= laidOut;
            continue;
        }
        const QString text = block.text();
        qsizetype at = -1;
        int lines = 0;
        while (lines < left) {
            at = text.indexOf(lineSeparator, at + 1);
            if (at < 0)
                break;
            ++lines;
        }
        if (at < 0) {
            left -= lines + 1;
            continue;
        }
        const int line = block.userState();
        QTextCursor cursor(document);
        cursor.beginEditBlock();
        cursor.setPosition(block.position() + int(at));
        cursor.setPosition(block.position() + int(at) + 1, QTextCursor::KeepAnchor);
        cursor.insertText(QStringLiteral("\n"));
        cursor.endEditBlock();
        block.next().setUserState(line + lines);
        return;
    }
}

void hideDoneItems(QTextDocument *document, qsizetype first, qsizetype last, bool hidden)
{
    QTextBlock block = lineStartBlock(document->findBlock(positionOf(document, {first, 0})));
    const int from = block.position();
    const auto startsDone = [](const QString &paragraph) {
        return lists::isDoneItem(QStringView(paragraph).first(std::min<qsizetype>(
            paragraph.size(), lists::itemPrefix.size() + lists::doneMark.size())));
    };
    static const QString doneLineStart
        = lineSeparator + lists::itemPrefix.toString() + lists::doneMark.toString();
    bool lineDone = false;    // of the line a paragraph that goes on a line belongs to
    bool goesOnALine = false; // the paragraph before this one goes on into it
    for (; block.isValid() && block.userState() <= last; block = block.next()) {
        if (!hidden) {
            block.setVisible(true);
            continue;
        }
        QString text = block.text();
        if (text.contains(lineSeparator) && (startsDone(text) || text.contains(doneLineStart))) {
            const int position = block.position();
            const int line = block.userState();
            // In one edit of the paragraph: the positions stay, each separator becoming a break.
            QTextCursor cursor(document);
            cursor.beginEditBlock();
            cursor.setPosition(position);
            cursor.setPosition(position + int(text.size()), QTextCursor::KeepAnchor);
            cursor.insertText(QString(text).replace(lineSeparator, u'\n'));
            cursor.endEditBlock();
            block = document->findBlock(position);
            QTextBlock each = block;
            for (int number = line, lines = int(text.count(lineSeparator)); lines >= 0;
                 --lines, each = each.next()) {
                each.setUserState(number);
                number = lineAfter(each.text(), number);
            }
            text = block.text();
        }
        if (!goesOnALine)
            lineDone = startsDone(text);
        block.setVisible(!lineDone);
        goesOnALine = goesOnAfter(text);
    }
    const int to = block.isValid() ? block.position() : document->characterCount() - 1;
    // Laid out again, unheard by the document's watchers: no text changed, and the done items'
    // format would be set anew on every paragraph.
    const QSignalBlocker unheard(document);
    document->markContentsDirty(from, to - from);
}

void numberBlocks(QTextDocument *document)
{
    int line = 0;
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        block.setUserState(line);
        line = lineAfter(block.text(), line);
    }
}

bool blocksNumbered(const QTextDocument *document)
{
    int line = 0;
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        if (block.userState() != line)
            return false;
        line = lineAfter(block.text(), line);
    }
    return true;
}

int characterAt(const QPlainTextEdit *box, QPoint at)
{
    const QTextCursor gap = box->cursorForPosition(at);
    return at.x() < box->cursorRect(gap).x() && gap.position() > 0 ? gap.position() - 1
                                                                   : gap.position();
}

} // namespace listdocument
