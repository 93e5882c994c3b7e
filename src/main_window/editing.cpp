// Item editing: add, remove, clear and recover.

#include "main_window/form1.h"

#include "lists/listfile.h"
#include "main_window/language.h"
#include "platform/dialogs.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace {
constexpr qsizetype maxListLength = 60000;
constexpr int maxItemLength = 250;
} // namespace

void Form1::Command1_Click()
{
    // The length is checked before the item is added, so a list of exactly 60000 still takes one
    // more.
    if (listTextLength() > maxListLength) {
        m_platform.dialogs.message(this, language::listFullMessage(isPortuguese()),
                                   platform::Dialogs::Style::Exclamation);
        return;
    }
    ++uSo;
    Label4->setText(QString::number(uSo));

    // Appended at the end rather than re-set whole, so a long list costs no more to add to.
    const bool empty = Text3->document()->isEmpty();
    // The line break goes before the item, not after it, so the list never gains an empty last
    // line here. With the counter at 1, or an empty box, the item starts without a break.
    QString addition = (!empty && uSo != 1) ? QStringLiteral("\n#  ") : QStringLiteral("#  ");
    addition += Text1->toPlainText();
    QTextCursor cursor(Text3->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(addition);
    Text3->verticalScrollBar()->setValue(Text3->verticalScrollBar()->maximum());

    Text1->clear();
    Text1->setFocus();
}

void Form1::Command2_Click()
{
    // textCursor() returns a copy: removing through it changes the document, but the box's own
    // cursor follows only once it is set back. The scroll is saved first and restored last,
    // because setting the cursor can move the view.
    QTextCursor cursor = Text3->textCursor();
    if (cursor.hasSelection()) {
        const int scroll = Text3->verticalScrollBar()->value();
        cursor.removeSelectedText();
        Text3->setTextCursor(cursor);
        Text3->verticalScrollBar()->setValue(scroll);
    }
    Text1->setFocus();
}

void Form1::Command3_Click()
{
    Text3->clear();
    uSo = 0;
    Label4->setText(QStringLiteral("0"));
}

// Rebuilds the list from its file on disk, taking the text and the item counter from
// recoveredText() and the encoding from the file.
void Form1::Command8_Click()
{
    if (Arquivo.size() < 3)
        return;
    const lists::ListFile file = lists::readListFile(listPath(Arquivo));
    const lists::LoadedText recovered = lists::recoveredText(file.lines);
    uSo = recovered.counter;
    Conteudo = recovered.text;
    if (Conteudo.size() >= 8) {
        m_encoding = file.encoding;
        const int scroll = Text3->verticalScrollBar()->value();
        setListText(Conteudo);
        Text3->verticalScrollBar()->setValue(scroll);
        Label4->setText(QString::number(uSo));
    }
}

void Form1::Text1_Change()
{
    const QString text = Text1->toPlainText();
    if (text == u"\n") {
        Text1->clear();
        return;
    }
    // Keeps the first 250 characters and cuts the rest: a pasted text of 260 loses its last 10.
    if (text.size() > maxItemLength) {
        QTextCursor cursor(Text1->document());
        cursor.setPosition(maxItemLength);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}
