#include "main_window/itemcommands.h"

#include "main_window/listdocument.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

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
    // Any change of the document, by a command or not, makes the text known so far stale.
    m_documentWatch = QObject::connect(m_listText->document(), &QTextDocument::contentsChanged,
                                       m_listText, [this] { m_knownText.reset(); });
}

ItemCommands::~ItemCommands()
{
    QObject::disconnect(m_documentWatch);
}

QString ItemCommands::listText() const
{
    if (m_knownText) {
        Q_ASSERT(*m_knownText == listdocument::text(m_listText->document()));
        return *m_knownText;
    }
    QString text = listdocument::text(m_listText->document());
    keepKnownText(text);
    return text;
}

void ItemCommands::setListText(const QString &text)
{
    listdocument::setText(m_listText, text, m_progress);
    keepKnownText(text);
}

void ItemCommands::keepKnownText(const QString &text) const
{
    // Only a text that Add may still grow is worth a copy; a large one is held once, by the
    // document.
    if (text.size() < listdocument::groupedFrom)
        m_knownText = text;
}

qsizetype ItemCommands::listTextLength() const
{
    return m_knownText ? m_knownText->size() : listdocument::textLength(m_listText->document());
}

void ItemCommands::showCounter()
{
    m_counterLabel->setText(QString::number(m_counter));
}

lists::ListState ItemCommands::state() const
{
    return {listText(), m_counter};
}

void ItemCommands::showState(const lists::ListState &state)
{
    const int scroll = m_listText->verticalScrollBar()->value();
    m_counter = state.counter;
    setListText(state.text);
    m_listText->verticalScrollBar()->setValue(scroll);
    showCounter();
}

void ItemCommands::done(const lists::ListState &before)
{
    lists::ListState after = state();
    if (after == before)
        return;
    m_history.push(before, after);
    if (m_onChange)
        m_onChange();
}

void ItemCommands::show(const lists::LoadedText &loaded)
{
    m_history.clear();
    m_counter = loaded.counter;
    setListText(loaded.text);
    showCounter();
}

bool ItemCommands::add()
{
    const lists::ListState before = state();
    if (before.text.size() > maxListLength)
        return false;
    ++m_counter;
    showCounter();

    // Appended at the end rather than re-set whole, so a long list costs no more to add to.
    const bool empty = m_listText->document()->isEmpty();
    QString addition = (!empty && m_counter != 1) ? QStringLiteral("\n#  ") : QStringLiteral("#  ");
    addition += listdocument::shownItem(m_newItem->document());
    QTextCursor cursor(m_listText->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(addition);
    // The text grows by just the addition: read back whole, it would cost the list's length.
    keepKnownText(before.text + listdocument::unshown(addition));
    m_listText->verticalScrollBar()->setValue(m_listText->verticalScrollBar()->maximum());

    // Clearing the box also empties its own history: Ctrl+Z there now reaches the list.
    m_newItem->clear();
    m_newItem->setFocus();
    done(before);
    return true;
}

void ItemCommands::remove()
{
    QTextCursor cursor = m_listText->textCursor();
    if (cursor.hasSelection()) {
        const lists::ListState before = state();
        const int scroll = m_listText->verticalScrollBar()->value();
        cursor.removeSelectedText();
        m_listText->setTextCursor(cursor);
        m_listText->verticalScrollBar()->setValue(scroll);
        done(before);
    }
    m_newItem->setFocus();
}

void ItemCommands::clear()
{
    const lists::ListState before = state();
    m_listText->clear();
    m_counter = 0;
    showCounter();
    done(before);
}

void ItemCommands::recover(const lists::CurrentList::Recovered &recovered)
{
    const lists::ListState before = state();
    m_counter = recovered.loaded.counter;
    if (recovered.replaces)
        showRecovered(recovered.loaded);
    done(before);
}

void ItemCommands::restore(const QString &text)
{
    const lists::ListState before = state();
    // Counted as the next load of the file written from it will count it.
    showState({text, lists::recoveredText(text.split(QStringLiteral("\r\n"))).counter});
    done(before);
}

bool ItemCommands::undo()
{
    return showStep(m_history.undo());
}

bool ItemCommands::redo()
{
    return showStep(m_history.redo());
}

bool ItemCommands::showStep(const std::optional<lists::ListState> &state)
{
    if (!state)
        return false;
    showState(*state);
    if (m_onChange)
        m_onChange();
    return true;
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
