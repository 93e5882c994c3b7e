#include "main_window/itemcommands.h"

#include "main_window/listdocument.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

ItemCommands::ItemCommands(QPlainTextEdit *listText, QPlainTextEdit *newItem, QLabel *counterLabel,
                           int &counter)
    : m_listText(listText)
    , m_newItem(newItem)
    , m_counterLabel(counterLabel)
    , m_counter(counter)
{
}

QString ItemCommands::listText() const
{
    return listdocument::text(m_listText->document());
}

void ItemCommands::setListText(const QString &text)
{
    listdocument::setText(m_listText, text, m_progress);
}

qsizetype ItemCommands::listTextLength() const
{
    return listdocument::textLength(m_listText->document());
}

void ItemCommands::showCounter()
{
    m_counterLabel->setText(QString::number(m_counter));
}

void ItemCommands::show(const lists::LoadedText &loaded)
{
    m_counter = loaded.counter;
    setListText(loaded.text);
    showCounter();
}

bool ItemCommands::add()
{
    if (listTextLength() > maxListLength)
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
    m_listText->verticalScrollBar()->setValue(m_listText->verticalScrollBar()->maximum());

    m_newItem->clear();
    m_newItem->setFocus();
    return true;
}

void ItemCommands::remove()
{
    QTextCursor cursor = m_listText->textCursor();
    if (cursor.hasSelection()) {
        const int scroll = m_listText->verticalScrollBar()->value();
        cursor.removeSelectedText();
        m_listText->setTextCursor(cursor);
        m_listText->verticalScrollBar()->setValue(scroll);
    }
    m_newItem->setFocus();
}

void ItemCommands::clear()
{
    m_listText->clear();
    m_counter = 0;
    showCounter();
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
