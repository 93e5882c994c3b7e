/*
 * Cuts pasted or dropped text to the length limit, counting a selection as room since the
 * insertion replaces it, and leaves the inserting to QPlainTextEdit.
 */
#include "main_window/itembox.h"

#include <QMimeData>

ItemBox::ItemBox(int maxLength, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_maxLength(maxLength)
{
}

void ItemBox::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    const QTextCursor cursor = textCursor();
    // characterCount() includes the final paragraph separator, hence the 1: with 8 characters, 3
    // of them selected, and a limit of 10, kept is 5 and room is 5.
    const qsizetype kept
        = document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart());
    // Contents already over the limit give zero room, not a negative length to cut at.
    const qsizetype room = std::max<qsizetype>(0, m_maxLength - kept);
    QString text = source->text();
    if (text.size() > room) {
        // A character of two code units is kept whole or not at all.
        qsizetype cut = room;
        if (cut > 0 && text.at(cut - 1).isHighSurrogate())
            --cut;
        text.truncate(cut);
    }
    QMimeData cutDown;
    cutDown.setText(text);
    QPlainTextEdit::insertFromMimeData(&cutDown);
}
