#include "main_window/listbox/itemcommands.h"

#include "lists/donemark.h"
#include "lists/linemerge.h"
#include "main_window/listbox/listdocument.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// The longest the window's thread spends on a slice of a long job before it answers again.
constexpr qint64 sliceMs = 20;

} // namespace

HistoryKey historyKeyOf(const QKeyEvent &event)
{
    // Compared by hand: which keys QKeySequence::Redo holds depends on the desktop.
    const Qt::KeyboardModifiers modifiers
        = event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (event.key() == Qt::Key_Z && modifiers == Qt::ControlModifier)
        return HistoryKey::Undo;
    if (event.key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return HistoryKey::Redo;
    if (event.key() == Qt::Key_Y && modifiers == Qt::ControlModifier)
        return HistoryKey::Redo;
    return HistoryKey::None;
}

ItemCommands::ItemCommands(QPlainTextEdit *listText, QPlainTextEdit *newItem, QLabel *counterLabel,
                           int &counter)
    : m_listText(listText)
    , m_newItem(newItem)
    , m_counterLabel(counterLabel)
    , m_counter(counter)
{
    m_model.setText(listdocument::text(m_listText->document()));
    listdocument::numberBlocks(m_listText->document());
    m_documentWatch = QObject::connect(m_listText->document(), &QTextDocument::contentsChanged,
                                       m_listText, [this] { documentChanged(); });
}

ItemCommands::~ItemCommands()
{
    QObject::disconnect(m_documentWatch);
}

void ItemCommands::documentChanged()
{
    if (m_editing)
        return;
    dropEdit();
    m_doneFrom.reset();
    // Set by other hands (a deleted list's box emptied): the model follows, with no step.
    m_model.setText(listdocument::text(m_listText->document()));
    listdocument::numberBlocks(m_listText->document());
}

void ItemCommands::setListText(const QString &text)
{
    dropEdit();
    m_doneFrom.reset(); // the text shown afresh is hidden whole
    m_model.setText(text);
    {
        const QScopedValueRollback showing(m_editing, true);
        listdocument::setText(m_listText, text, m_progress);
        hideDoneOf(nullptr);
    }
    checkShown();
}

void ItemCommands::showWhole()
{
    const QScopedValueRollback showing(m_editing, true);
    listdocument::setText(m_listText, m_model.text(), m_progress);
    hideDoneOf(nullptr);
}

void ItemCommands::checkShown() const
{
#ifndef QT_NO_DEBUG
    // Read back only while small: the check would cost a large list's length at every step.
    if (m_model.length() < listdocument::groupedFrom) {
        Q_ASSERT(listdocument::text(m_listText->document()) == m_model.text());
        Q_ASSERT(listdocument::blocksNumbered(m_listText->document()));
    }
#endif
}

void ItemCommands::showCounter()
{
    m_counterLabel->setText(QString::number(m_counter));
}

void ItemCommands::showStep(const std::optional<lists::ListStep> &step)
{
    if (!step)
        return;
    // The line an edit began on may be another one now.
    dropEdit();
    const bool whole = std::any_of(step->edits.cbegin(), step->edits.cend(),
                                   [](const lists::ListEdit &edit) { return edit.whole; });
    if (whole) {
        const int scroll = m_listText->verticalScrollBar()->value();
        showWhole();
        m_listText->verticalScrollBar()->setValue(scroll);
    } else if (!step->edits.empty()) {
        const QScopedValueRollback showing(m_editing, true);
        for (const lists::ListEdit &edit : step->edits)
            listdocument::applyEdit(m_listText->document(), edit);
        hideDoneOf(&*step);
    }
    checkShown();
    m_counter = step->counterAfter;
    showCounter();
    if (m_onChange)
        m_onChange();
}

void ItemCommands::show(const lists::LoadedText &loaded)
{
    m_model.clearHistory();
    m_counter = loaded.counter;
    setListText(loaded.text);
    showCounter();
}

void ItemCommands::showInPieces(const lists::LoadedText &loaded, lists::ListModel model,
                                std::function<void()> shown)
{
    dropEdit();
    m_doneFrom.reset();
    m_model = std::move(model);
    m_model.clearHistory();
    m_counter = loaded.counter;
    m_shown = std::move(shown);
    {
        const QScopedValueRollback showing(m_editing, true);
        m_filler = std::make_unique<listdocument::Filler>(m_listText, loaded.text,
                                                          listdocument::Filler::Wrap::Found);
    }
    if (m_progress)
        m_progress(0);
    QTimer::singleShot(0, m_listText, [this] { showNextPiece(); });
}

void ItemCommands::showNextPiece()
{
    if (!m_filler)
        return;
    // Parts of a few milliseconds for a slice of at most 20: a key typed meanwhile waits no
    // longer, and the box is painted once a slice, not once a part.
    constexpr qsizetype pieceSize = 64 * 1024;
    QElapsedTimer slice;
    slice.start();
    bool done = false;
    {
        const QScopedValueRollback showing(m_editing, true);
        while (!done && slice.elapsed() < sliceMs)
            done = m_filler->fillPart(pieceSize);
    }
    if (!done) {
        if (m_progress)
            m_progress(m_filler->share());
        // The progress may have let a quit finish the showing meanwhile.
        if (m_filler)
            QTimer::singleShot(0, m_listText, [this] { showNextPiece(); });
        return;
    }
    m_filler.reset();
    showCounter();
    // The list is shown once its done items are hidden, a slice at a time as well.
    if (m_doneHidden) {
        startDonePass();
        return;
    }
    tellShown();
}

void ItemCommands::tellShown()
{
    checkShown();
    if (m_progress)
        m_progress(1);
    if (const std::function<void()> shown = std::exchange(m_shown, {}))
        shown();
}

void ItemCommands::finishShowing(const lists::LoadedText &loaded)
{
    if (!m_filler) {
        // Never begun, or shown whole with its done items still being hidden: the load asks
        // only until the list is told shown.
        if (!m_doneFrom)
            show(loaded);
        m_shown = {};
        return;
    }
    {
        const QScopedValueRollback showing(m_editing, true);
        while (!m_filler->fillPart(std::numeric_limits<qsizetype>::max() / 2)) {
        }
        m_doneFrom.reset();
        hideDoneOf(nullptr);
    }
    m_filler.reset();
    m_shown = {};
    showCounter();
    checkShown();
    if (m_progress)
        m_progress(1);
}

void ItemCommands::showNothingYet()
{
    dropEdit();
    m_doneFrom.reset();
    const QScopedValueRollback showing(m_editing, true);
    m_listText->clear();
}

bool ItemCommands::add()
{
    if (filling())
        return false;
    if (m_edit)
        return replaceEdited();
    m_model.setCounter(m_counter);
    // The length is kept by the model: a full list is refused without building its text.
    if (m_model.isFull())
        return false;
    showStep(m_model.add(listdocument::unshown(listdocument::shownItem(m_newItem->document()))));
    m_listText->verticalScrollBar()->setValue(m_listText->verticalScrollBar()->maximum());

    // Clearing the box also empties its own history: Ctrl+Z there now reaches the list.
    m_newItem->clear();
    m_newItem->setFocus();
    return true;
}

bool ItemCommands::addItem(const QString &item)
{
    if (filling())
        return false;
    m_model.setCounter(m_counter);
    if (m_model.isFull())
        return false;
    // The box's own rule: an item holds no more than it would.
    showStep(m_model.add(item.left(maxItemLength)));
    m_listText->verticalScrollBar()->setValue(m_listText->verticalScrollBar()->maximum());
    return true;
}

void ItemCommands::remove()
{
    if (filling())
        return;
    const QTextCursor selection = m_listText->textCursor();
    if (selection.hasSelection()) {
        QTextDocument *document = m_listText->document();
        const lists::ListPlace from = listdocument::placeAt(document, selection.selectionStart());
        const lists::ListPlace to = listdocument::placeAt(document, selection.selectionEnd());
        const int scroll = m_listText->verticalScrollBar()->value();
        // The box finds its new top by laying out every paragraph from its old top, a number
        // the edit has made stale, unless its view is not being updated: it is repainted whole
        // after the edit all the same.
        QWidget *view = m_listText->viewport();
        const bool updating = view->updatesEnabled();
        view->setUpdatesEnabled(false);
        m_model.setCounter(m_counter);
        showStep(m_doneHidden ? m_model.removeShown(from, to) : m_model.remove(from, to));
        // The edit leaves the caret where the selection began: set again, which lays out every
        // paragraph from the top of the view to it, only where it did not.
        const int caret = listdocument::positionOf(document, from);
        const QTextCursor left = m_listText->textCursor();
        if (left.hasSelection() || left.position() != caret) {
            QTextCursor cursor(document);
            cursor.setPosition(caret);
            m_listText->setTextCursor(cursor);
        }
        m_listText->verticalScrollBar()->setValue(scroll);
        {
            const QScopedValueRollback showing(m_editing, true);
            listdocument::splitAtViewEnd(
                document, scroll, view->height() / m_listText->fontMetrics().lineSpacing() + 1);
        }
        view->setUpdatesEnabled(updating);
    }
    m_newItem->setFocus();
}

void ItemCommands::clear()
{
    if (filling())
        return;
    m_model.setCounter(m_counter);
    showStep(m_model.clear());
}

void ItemCommands::recover(const lists::CurrentList::Recovered &recovered)
{
    if (filling())
        return;
    m_model.setCounter(m_counter);
    if (recovered.replaces) {
        showStep(m_model.replaceText(recovered.loaded.text, recovered.loaded.counter));
        return;
    }
    // A text too short to take leaves the box and the label; the counter is taken all the same.
    const bool counted = m_model.recount(recovered.loaded.counter).has_value();
    m_counter = recovered.loaded.counter;
    if (counted && m_onChange)
        m_onChange();
}

void ItemCommands::restore(const QString &text)
{
    if (filling())
        return;
    m_model.setCounter(m_counter);
    // Counted as the next load of the file written from it will count it.
    showStep(m_model.replaceText(text,
                                 lists::recoveredText(text.split(QStringLiteral("\r\n"))).counter));
}

bool ItemCommands::restoreMerged(const lists::LinesChange &change, bool *editGoesOn)
{
    if (filling())
        return false;
    const qsizetype linesBefore = m_model.lineCount();
    // Where each line went is told by the change: the lines before need no copy.
    Following following = followingFrom({});
    m_model.setCounter(m_counter);
    // A short list is shown afresh: edits line by line there cost nothing worth saving, and
    // a screen reader, told of each, falls behind the news of the merge.
    showStep(linesBefore < linesShownAfresh ? m_model.replaceText(change.text, change.counter)
                                            : m_model.replaceLines(change));
    m_following = false;
    *editGoesOn = follow(std::move(following),
                         lists::followLines(change.changes, linesBefore, m_model.lineCount()));
    return true;
}

ItemCommands::Following ItemCommands::startFollowing()
{
    // Lines may be views into the text shown, which a reload frees: copied.
    QStringList before = m_model.lines();
    for (QString &line : before)
        line.detach();
    return followingFrom(std::move(before));
}

ItemCommands::Following ItemCommands::followingFrom(QStringList before)
{
    const QTextCursor cursor = m_listText->textCursor();
    const QTextDocument *document = m_listText->document();
    m_following = true;
    // The edit is taken from the change's own end of any edit: it goes on where its line went.
    return {std::move(before), listdocument::placeAt(document, cursor.anchor()),
            listdocument::placeAt(document, cursor.position()), std::exchange(m_edit, std::nullopt),
            m_listText->verticalScrollBar()->value()};
}

bool ItemCommands::endFollowing(Following following)
{
    m_following = false;
    const QList<lists::FollowedLine> followed
        = lists::followLines(following.before, m_model.lines());
    return follow(std::move(following), followed);
}

bool ItemCommands::follow(Following following, const QList<lists::FollowedLine> &followed)
{
    const auto placeAfter = [&](lists::ListPlace place) {
        if (place.line < 0 || place.line >= followed.size())
            return m_model.end();
        const lists::FollowedLine &to = followed.at(place.line);
        return lists::ListPlace{to.line, to.kept ? place.column : 0};
    };
    QTextDocument *document = m_listText->document();
    QTextCursor moved(document);
    moved.setPosition(listdocument::positionOf(document, placeAfter(following.anchor)));
    moved.setPosition(listdocument::positionOf(document, placeAfter(following.caret)),
                      QTextCursor::KeepAnchor);
    m_listText->setTextCursor(moved);
    m_listText->verticalScrollBar()->setValue(following.scroll);

    std::optional<Edit> &edit = following.edit;
    if (!edit)
        return true;
    if (edit->line < followed.size() && followed.at(edit->line).kept) {
        edit->line = followed.at(edit->line).line;
        m_edit = std::move(edit);
        return true;
    }
    m_newItem->setPlainText(edit->draft);
    m_newItem->moveCursor(QTextCursor::End);
    if (m_editEnded)
        m_editEnded();
    return false;
}

bool ItemCommands::undo()
{
    return stepAcross(true);
}

bool ItemCommands::redo()
{
    return stepAcross(false);
}

bool ItemCommands::stepAcross(bool undoing)
{
    if (filling())
        return false;
    // A move reaches its other list first; where that cannot be written, the step waits.
    const lists::StepAcross across
        = undoing ? lists::undoAcross(m_model) : lists::redoAcross(m_model);
    if (across.sent && m_otherList)
        m_otherList(across, undoing);
    showStep(across.step);
    return across.step.has_value();
}

void ItemCommands::showRecovered(const lists::LoadedText &recovered)
{
    const int scroll = m_listText->verticalScrollBar()->value();
    setListText(recovered.text);
    m_listText->verticalScrollBar()->setValue(scroll);
    showCounter();
}

void ItemCommands::newItemChanged()
{
    const QString text = m_newItem->toPlainText();
    if (text == u"\n") {
        m_newItem->clear();
        return;
    }
    if (text.size() > maxItemLength) {
        QTextCursor cursor(m_newItem->document());
        cursor.setPosition(maxItemLength);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

bool ItemCommands::moveLines(int by)
{
    if (filling())
        return false;
    QTextDocument *document = m_listText->document();
    const Selection selected = selection();
    lists::ListPlace anchor = selected.anchor;
    lists::ListPlace position = selected.position;
    const qsizetype first = selected.first;
    const qsizetype last = selected.last;
    const qsizetype count = last - first + 1;
    // While done items are hidden, the lines go past the next line shown.
    const std::optional<qsizetype> target
        = m_doneHidden ? lists::shownMoveTarget(m_model, first, count, by) : first + by;
    if (!target || *target < 0 || *target + count > m_model.lineCount())
        return false;
    const qsizetype to = *target;
    const qsizetype shift = to - first;
    const std::optional<int> scroll = showMove(first, count, to);
    if (!scroll)
        return false;
    // The selection goes with the lines, so the next press moves the same ones; an end where
    // the line after them began stays just after them.
    const auto follow = [&](lists::ListPlace &place) {
        if (place.line <= last) {
            place.line += shift;
        } else if (last + shift + 1 < m_model.lineCount()) {
            place = {last + shift + 1, 0};
        } else {
            place = {last + shift, m_model.line(last + shift).size()};
        }
    };
    follow(anchor);
    follow(position);
    QTextCursor moved(document);
    moved.setPosition(listdocument::positionOf(document, anchor));
    moved.setPosition(listdocument::positionOf(document, position), QTextCursor::KeepAnchor);
    m_listText->setTextCursor(moved);
    m_listText->verticalScrollBar()->setValue(*scroll);
    m_listText->ensureCursorVisible();
    return true;
}

std::optional<int> ItemCommands::showMove(qsizetype first, qsizetype count, qsizetype to)
{
    m_model.setCounter(m_counter);
    const std::optional<lists::ListStep> step = m_model.moveLines(first, count, to);
    if (!step)
        return std::nullopt;
    const int scroll = m_listText->verticalScrollBar()->value();
    showStep(step);
    return scroll;
}

std::pair<qsizetype, qsizetype> ItemCommands::touchedLines() const
{
    const Selection selected = selection();
    return {selected.first, selected.last - selected.first + 1};
}

void ItemCommands::selectLines(qsizetype first, qsizetype count)
{
    QTextDocument *document = m_listText->document();
    const qsizetype last = first + count - 1;
    QTextCursor selected(document);
    selected.setPosition(listdocument::positionOf(document, {first, 0}));
    selected.setPosition(listdocument::positionOf(document, {last, m_model.line(last).size()}),
                         QTextCursor::KeepAnchor);
    m_listText->setTextCursor(selected);
    m_listText->ensureCursorVisible();
}

bool ItemCommands::moveLinesTo(qsizetype first, qsizetype count, qsizetype to)
{
    if (filling())
        return false;
    const std::optional<int> scroll = showMove(first, count, to);
    if (!scroll)
        return false;
    m_listText->verticalScrollBar()->setValue(*scroll);
    selectLines(to, count);
    return true;
}

std::optional<lists::WriteResult> ItemCommands::moveToList(const QString &path)
{
    if (filling())
        return std::nullopt;
    const auto [first, count] = touchedLines();
    m_model.setCounter(m_counter);
    const int scroll = m_listText->verticalScrollBar()->value();
    lists::WriteResult written = lists::moveToList(m_model, first, count, path);
    if (written.ok) {
        // The model took the lines out as the last step; the box makes the same edit.
        const lists::ListStep *step = m_model.nextUndo();
        Q_ASSERT(step && step->sent);
        showStep(*step);
        QTextDocument *document = m_listText->document();
        QTextCursor caret(document);
        const qsizetype line = std::min(first, m_model.lineCount() - 1);
        caret.setPosition(listdocument::positionOf(document, {line, 0}));
        m_listText->setTextCursor(caret);
        m_listText->verticalScrollBar()->setValue(scroll);
    }
    return written;
}

bool ItemCommands::sort()
{
    return stepOfWholeList(&lists::ListModel::sortItems);
}

bool ItemCommands::stepOfWholeList(std::optional<lists::ListStep> (lists::ListModel::*command)())
{
    if (filling())
        return false;
    m_model.setCounter(m_counter);
    const std::optional<lists::ListStep> step = (m_model.*command)();
    showStep(step);
    return step.has_value();
}

ItemCommands::EditRefusal ItemCommands::beginEdit(qsizetype line)
{
    if (filling() || line < 0 || line >= m_model.lineCount())
        return EditRefusal::Busy;
    const QString itemPrefix = QStringLiteral("#  ");
    const QString &text = m_model.line(line);
    const bool item = text.startsWith(itemPrefix);
    const QString editable = item ? text.mid(itemPrefix.size()) : text;
    // The box would cut a longer line, and Enter would write the cut line back.
    if (editable.size() > maxItemLength)
        return EditRefusal::TooLong;
    const QString draft = m_edit ? m_edit->draft : m_newItem->toPlainText();
    m_edit.reset();
    // The focus before the text: a screen reader that sees the caret move in the box first
    // takes that for the focus, and says nothing when the focus comes.
    m_newItem->setFocus();
    m_newItem->setPlainText(listdocument::shown(editable));
    m_newItem->moveCursor(QTextCursor::End);
    m_edit = Edit{line, item ? itemPrefix : QString(), draft};
    return EditRefusal::None;
}

std::optional<qsizetype> ItemCommands::editedLine() const
{
    if (!m_edit)
        return std::nullopt;
    return m_edit->line;
}

void ItemCommands::cancelEdit()
{
    if (!m_edit)
        return;
    const QString draft = m_edit->draft;
    m_edit.reset();
    m_newItem->setPlainText(draft);
    m_newItem->moveCursor(QTextCursor::End);
    if (m_editEnded)
        m_editEnded();
}

void ItemCommands::dropEdit()
{
    if (!m_edit)
        return;
    m_edit.reset();
    if (m_editEnded)
        m_editEnded();
}

bool ItemCommands::replaceEdited()
{
    const Edit edit = *m_edit;
    const QString text
        = edit.prefix + listdocument::unshown(listdocument::shownItem(m_newItem->document()));
    const qsizetype oldLength = m_model.line(edit.line).size();
    // Add's rule: a list over its size takes nothing longer.
    if (text.size() > oldLength && m_model.length() - oldLength + text.size() > maxListLength)
        return false;
    m_edit.reset();
    m_model.setCounter(m_counter);
    const int scroll = m_listText->verticalScrollBar()->value();
    showStep(m_model.replaceLine(edit.line, text));
    QTextDocument *document = m_listText->document();
    QTextCursor cursor(document);
    cursor.setPosition(listdocument::positionOf(document, {edit.line, 0}));
    m_listText->setTextCursor(cursor);
    m_listText->verticalScrollBar()->setValue(scroll);
    m_listText->ensureCursorVisible();
    m_newItem->setPlainText(edit.draft);
    m_newItem->moveCursor(QTextCursor::End);
    m_newItem->setFocus();
    if (m_editEnded)
        m_editEnded();
    return true;
}

// ---- Done marks ----

void ItemCommands::hideDoneOf(const lists::ListStep *step)
{
    if (!m_doneHidden)
        return;
    qsizetype first = 0;
    qsizetype last = m_model.lineCount() - 1;
    if (step) {
        // The lines the edits wrote; later edits may have moved them, so the span is wide enough.
        first = last;
        qsizetype written = 0;
        for (const lists::ListEdit &edit : step->edits) {
            first = std::min(first, edit.at.line);
            written = std::max(written, edit.at.line + edit.inserted.size() - 1);
        }
        last = std::min(last, written);
    }
    hideDoneItems(first, last, true);
}

void ItemCommands::hideDoneItems(qsizetype first, qsizetype last, bool hidden)
{
    // The positions stay the same as the paragraphs are cut up, so the caret is put back.
    const QTextCursor before = m_listText->textCursor();
    const int anchor = before.anchor();
    const int position = before.position();
    listdocument::hideDoneItems(m_listText->document(), first, last, hidden);
    if (m_listText->textCursor().anchor() != anchor
        || m_listText->textCursor().position() != position) {
        QTextCursor kept(m_listText->document());
        kept.setPosition(anchor);
        kept.setPosition(position, QTextCursor::KeepAnchor);
        m_listText->setTextCursor(kept);
    }
}

void ItemCommands::setDoneHidden(bool hidden)
{
    if (m_doneHidden == hidden)
        return;
    m_doneHidden = hidden;
    if (m_filler)
        return; // the box hides them once the whole list is in
    startDonePass();
}

void ItemCommands::startDonePass()
{
    // A pass under way goes on from the top, the other way.
    m_doneFrom = 0;
    if (!m_doneSliceQueued)
        doneSlice();
}

void ItemCommands::doneSlice()
{
    m_doneSliceQueued = false;
    if (!m_doneFrom)
        return;
    // Parts of whole paragraphs of a large list, each a few milliseconds; slices of half the
    // usual, as a key may wait for two of them.
    constexpr qsizetype partLines = 8 * listdocument::linesPerParagraph;
    constexpr qint64 doneSliceMs = sliceMs / 2;
    QElapsedTimer slice;
    slice.start();
    const int scroll = m_listText->verticalScrollBar()->value();
    qsizetype line = *m_doneFrom;
    {
        const QScopedValueRollback showing(m_editing, true);
        for (const qsizetype count = m_model.lineCount();
             line < count && slice.elapsed() < doneSliceMs; line += partLines)
            hideDoneItems(line, std::min(count, line + partLines) - 1, m_doneHidden);
    }
    m_listText->verticalScrollBar()->setValue(scroll);
    if (line < m_model.lineCount()) {
        m_doneFrom = line;
        m_doneSliceQueued = true;
        // A timer, not a posted call, so that the paints that the keys typed meanwhile asked
        // for come first.
        QTimer::singleShot(1, m_listText, [this] { doneSlice(); });
        return;
    }
    m_doneFrom.reset();
    if (m_shown)
        tellShown();
    else
        checkShown();
}

ItemCommands::Selection ItemCommands::selection() const
{
    const QTextDocument *document = m_listText->document();
    const QTextCursor cursor = m_listText->textCursor();
    const lists::ListPlace anchor = listdocument::placeAt(document, cursor.anchor());
    const lists::ListPlace position = listdocument::placeAt(document, cursor.position());
    const lists::ListPlace start = std::min(anchor, position);
    const lists::ListPlace end = std::max(anchor, position);
    const qsizetype last = end.line > start.line && end.column == 0 ? end.line - 1 : end.line;
    return {anchor, position, start.line, last};
}

bool ItemCommands::toggleDone()
{
    const Selection selected = selection();
    return toggleDone(selected.first, selected.last);
}

bool ItemCommands::toggleDone(qsizetype line)
{
    return toggleDone(line, line);
}

bool ItemCommands::toggleDone(qsizetype first, qsizetype last)
{
    if (filling())
        return false;
    QTextDocument *document = m_listText->document();
    const Selection selected = selection();
    lists::ListPlace anchor = selected.anchor;
    lists::ListPlace position = selected.position;
    m_model.setCounter(m_counter);
    const std::optional<lists::ListStep> step = m_model.toggleDone(first, last, m_doneHidden);
    if (!step)
        return false;
    const int scroll = m_listText->verticalScrollBar()->value();
    showStep(step);
    // The caret and the selection stay on their characters, the mark put in or taken out
    // before them.
    for (const lists::ListEdit &edit : step->edits) {
        const qsizetype by = edit.inserted.front().size() - edit.removed.front().size();
        for (lists::ListPlace *place : {&anchor, &position}) {
            if (place->line == edit.at.line && place->column > edit.at.column)
                place->column = std::max(edit.at.column, place->column + by);
        }
    }
    const int keptAnchor = listdocument::positionOf(document, anchor);
    const int keptPosition = listdocument::positionOf(document, position);
    const QTextBlock caretBlock = document->findBlock(keptPosition);
    const QTextCursor left = m_listText->textCursor();
    // Mostly the box has kept them there itself: a caret set again is laid out anew.
    if (m_doneHidden && !caretBlock.isVisible()) {
        // Gone from view with its tick: the caret goes on to the next line shown.
        QTextBlock shown = caretBlock;
        while (shown.isValid() && !shown.isVisible())
            shown = shown.next();
        for (shown = shown.isValid() ? shown : caretBlock; shown.isValid() && !shown.isVisible();)
            shown = shown.previous();
        m_listText->setTextCursor(QTextCursor(shown.isValid() ? shown : document->firstBlock()));
    } else if (left.anchor() != keptAnchor || left.position() != keptPosition) {
        QTextCursor kept(document);
        kept.setPosition(keptAnchor);
        kept.setPosition(keptPosition, QTextCursor::KeepAnchor);
        m_listText->setTextCursor(kept);
    }
    m_listText->verticalScrollBar()->setValue(scroll);
    return true;
}

bool ItemCommands::removeDone()
{
    return stepOfWholeList(&lists::ListModel::removeDone);
}
