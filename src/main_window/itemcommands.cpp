/*
 * Keeps one list in two forms, the text in m_model and the laid-out document of the list box, and
 * carries out the commands on both. A command changes the model first and gets back a step of
 * edits; showStep plays these on the document, then takes the step's counter and reports the
 * change. m_editing is raised around the document writes made here, so documentChanged can tell
 * them from changes made elsewhere. A large list may be laid out in slices from the event loop,
 * and the commands that change it refuse while filling() holds.
 */
#include "main_window/itemcommands.h"

#include "main_window/listdocument.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <utility>

// Only Ctrl, Shift and Alt are weighed, so a keypad or Meta flag does not spoil a match, while
// Ctrl+Alt+Z gives None.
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
    // Model and block numbers are in place before the watch is connected, so nothing done here can
    // come back through documentChanged.
    m_model.setText(listdocument::text(m_listText->document()));
    listdocument::numberBlocks(m_listText->document());
    m_documentWatch = QObject::connect(m_listText->document(), &QTextDocument::contentsChanged,
                                       m_listText, [this] { documentChanged(); });
}

ItemCommands::~ItemCommands()
{
    // The connection is tied to the list box, not to this object, and its lambda holds `this`;
    // left in place, a later change of the document would call into a destroyed object.
    QObject::disconnect(m_documentWatch);
}

void ItemCommands::documentChanged()
{
    // Without this return, each edit of a step would make the model read back a document that is
    // only partly changed.
    if (m_editing)
        return;
    // Set by other hands (a deleted list's box emptied): the model follows, with no step.
    m_model.setText(listdocument::text(m_listText->document()));
    listdocument::numberBlocks(m_listText->document());
}

// Replaces text and document together, the model first, as checkShown compares the two at the end.
// The counter, its label and m_onChange are left to the caller.
void ItemCommands::setListText(const QString &text)
{
    m_model.setText(text);
    m_editing = true;
    listdocument::setText(m_listText, text, m_progress);
    m_editing = false;
    checkShown();
}

void ItemCommands::showWhole()
{
    m_editing = true;
    listdocument::setText(m_listText, m_model.text(), m_progress);
    m_editing = false;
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
    // No step means the model changed nothing, so the label stays and m_onChange is not called.
    if (!step)
        return;
    // One edit marked whole is enough to lay out everything anew: the model already holds the text
    // after the step, so the step's other edits need no playing. The scroll value is put back, as
    // a refilled box does not keep it.
    const bool whole = std::any_of(step->edits.cbegin(), step->edits.cend(),
                                   [](const lists::ListEdit &edit) { return edit.whole; });
    if (whole) {
        const int scroll = m_listText->verticalScrollBar()->value();
        showWhole();
        m_listText->verticalScrollBar()->setValue(scroll);
    } else if (!step->edits.empty()) {
        m_editing = true;
        for (const lists::ListEdit &edit : step->edits)
            listdocument::applyEdit(m_listText->document(), edit);
        m_editing = false;
    }
    checkShown();
    // m_counter refers to an int owned outside this class. Others may set it between commands,
    // which is why commands hand it to the model before they change anything.
    m_counter = step->counterAfter;
    showCounter();
    if (m_onChange)
        m_onChange();
}

// Undo must not lead back into the list shown before, so the history goes first. Loading is no
// change by the user: m_onChange is not called.
void ItemCommands::show(const lists::LoadedText &loaded)
{
    m_model.clearHistory();
    m_counter = loaded.counter;
    setListText(loaded.text);
    showCounter();
}

// The model comes ready-made and must already hold loaded.text: the model is complete from the
// start, and only the document lags behind until the last piece.
void ItemCommands::showInPieces(const lists::LoadedText &loaded, lists::ListModel model,
                                std::function<void()> shown)
{
    m_model = std::move(model);
    m_model.clearHistory();
    m_counter = loaded.counter;
    m_shown = std::move(shown);
    m_editing = true;
    m_filler = std::make_unique<listdocument::Filler>(m_listText, loaded.text,
                                                      listdocument::Filler::Wrap::Found);
    m_editing = false;
    if (m_progress)
        m_progress(0);
    // Even the first piece waits for the event loop, so the caller returns before any text is
    // filled in by showNextPiece.
    QTimer::singleShot(0, m_listText, [this] { showNextPiece(); });
}

void ItemCommands::showNextPiece()
{
    // finishShowing may have completed the work after this call was queued.
    if (!m_filler)
        return;
    // Parts of a few milliseconds for a slice of at most 20: a key typed meanwhile waits no
    // longer, and the box is painted once a slice, not once a part.
    constexpr qsizetype pieceSize = 64 * 1024;
    constexpr qint64 sliceMs = 20;
    QElapsedTimer slice;
    slice.start();
    m_editing = true;
    bool done = false;
    // The time is checked only before a part begins. With parts of 6 ms, they start at 0, 6, 12
    // and 18 ms and the slice ends at about 24 ms.
    while (!done && slice.elapsed() < sliceMs)
        done = m_filler->fillPart(pieceSize);
    m_editing = false;
    if (!done) {
        if (m_progress)
            m_progress(m_filler->share());
        // The progress may have let a quit finish the showing meanwhile.
        if (m_filler)
            QTimer::singleShot(0, m_listText, [this] { showNextPiece(); });
        return;
    }
    // The filler goes before the callbacks run, so they find the showing finished. m_piecesShown
    // tells a later finishShowing not to lay the same text out again.
    m_filler.reset();
    m_piecesShown = true;
    showCounter();
    checkShown();
    if (m_progress)
        m_progress(1);
    // m_shown is emptied before the call, so a callback that starts another showing can store its
    // own without losing it here.
    if (const std::function<void()> shown = std::exchange(m_shown, {}))
        shown();
}

// Ends in one go whatever state the showing is in: a running filler is driven to its end, a
// finished one is only acknowledged, and a list never begun is shown whole. The callback given to
// showInPieces is dropped uncalled.
void ItemCommands::finishShowing(const lists::LoadedText &loaded)
{
    if (!m_filler) {
        // Shown in pieces already, or never begun.
        if (!std::exchange(m_piecesShown, false))
            show(loaded);
        m_shown = {};
        return;
    }
    m_editing = true;
    // Half the largest qsizetype exceeds any text's length, yet an offset can still be added to it
    // without overflow.
    while (!m_filler->fillPart(std::numeric_limits<qsizetype>::max() / 2)) {
    }
    m_editing = false;
    m_filler.reset();
    m_shown = {};
    showCounter();
    checkShown();
    if (m_progress)
        m_progress(1);
}

// Refused while filling or when full; in both cases the new item box keeps its text, as it is
// cleared only after the step is shown.
bool ItemCommands::add()
{
    if (filling())
        return false;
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

void ItemCommands::remove()
{
    if (filling())
        return;
    const QTextCursor selection = m_listText->textCursor();
    if (selection.hasSelection()) {
        QTextDocument *document = m_listText->document();
        // Both ends are turned into list places before the step, because document positions hold
        // only for the document as it stands. Afterwards `from` is turned back into a position for
        // the cursor.
        const lists::ListPlace from = listdocument::placeAt(document, selection.selectionStart());
        const lists::ListPlace to = listdocument::placeAt(document, selection.selectionEnd());
        const int scroll = m_listText->verticalScrollBar()->value();
        m_model.setCounter(m_counter);
        showStep(m_model.remove(from, to));
        QTextCursor cursor(document);
        cursor.setPosition(listdocument::positionOf(document, from));
        m_listText->setTextCursor(cursor);
        // Set last, since placing the cursor may scroll the box to it.
        m_listText->verticalScrollBar()->setValue(scroll);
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

bool ItemCommands::undo()
{
    if (filling())
        return false;
    // The counter is not handed over first, as in the other commands: the step brings the counter
    // to show.
    const std::optional<lists::ListStep> step = m_model.undo();
    showStep(step);
    return step.has_value();
}

bool ItemCommands::redo()
{
    if (filling())
        return false;
    const std::optional<lists::ListStep> step = m_model.redo();
    showStep(step);
    return step.has_value();
}

// Takes only the text: unlike show, it leaves the history alone and shows m_counter as it stands,
// not recovered.counter.
void ItemCommands::showRecovered(const lists::LoadedText &recovered)
{
    const int scroll = m_listText->verticalScrollBar()->value();
    setListText(recovered.text);
    m_listText->verticalScrollBar()->setValue(scroll);
    showCounter();
}

void ItemCommands::newItemChanged()
{
    // A lone line break, as Enter in an empty box leaves, counts as no item. Of 260 characters,
    // the cursor selects from 250 to the end and the last 10 go. Either correction leaves a text
    // that passes both checks, so a repeated call changes nothing.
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
