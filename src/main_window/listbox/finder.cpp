/*
 * Searches the model's text rather than the document: the cursor becomes an offset in the list
 * text, and a match is turned back into document positions to be selected. The finder is built at
 * the first search and reused until the document or the hiding of done items changes. Ctrl+F asks
 * for the text, and F3 and Shift+F3 repeat it forwards and backwards.
 */
#include "main_window/listbox/finder.h"

#include "lists/donemark.h"

#include "main_window/listbox/itemcommands.h"
#include "main_window/listbox/listdocument.h"
#include "main_window/notice.h"
#include "platform/dialogs.h"

#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextCursor>
#include <QTextDocument>

Finder::Finder(QWidget *window, QPlainTextEdit *listBox, const ItemCommands &items,
               platform::Dialogs &dialogs, Notice &notice)
    : QObject(window)
    , m_window(window)
    , m_listBox(listBox)
    , m_items(items)
    , m_dialogs(dialogs)
    , m_notice(notice)
{
    const std::pair<QKeySequence, void (Finder::*)()> keys[]
        = {{QKeySequence(Qt::CTRL | Qt::Key_F), &Finder::ask},
           {QKeySequence(Qt::Key_F3), &Finder::findNext},
           {QKeySequence(Qt::SHIFT | Qt::Key_F3), &Finder::findPrevious}};
    for (const auto &[key, handler] : keys) {
        auto *shortcut = new QShortcut(key, window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
    }
    // The finder works on the lines it was built from, so a change of the document drops it and
    // the next search builds a new one.
    connect(m_listBox->document(), &QTextDocument::contentsChanged, this,
            [this] { m_finder.reset(); });
}

void Finder::ask()
{
    // Nothing to look through while the help page covers the list.
    if (m_listBox->isHidden())
        return;
    //: pt_BR: Procurar na lista:
    const QString answer = m_dialogs.input(m_window, tr("Find in the list:"), m_needle);
    // An empty answer leaves the previous needle in place for F3.
    if (answer.isEmpty())
        return;
    m_needle = answer;
    find(lists::FindDirection::Forward);
}

void Finder::find(lists::FindDirection direction)
{
    if (m_needle.isEmpty() || m_listBox->isHidden() || m_items.busy())
        return;
    const lists::ListModel &model = m_items.model();
    // Through the lines shown: done items too, unless they are hidden.
    if (!m_finder || m_finderHidesDone != m_items.doneHidden()) {
        m_finderHidesDone = m_items.doneHidden();
        // Matches are looked up in the full model below, so the blanked lines must keep their
        // lengths or the offsets would point elsewhere.
        m_finder.emplace(m_finderHidesDone ? lists::withDoneItemsBlanked(model.lines())
                                           : model.lines());
    }
    QTextDocument *document = m_listBox->document();
    const auto offsetOf
        = [&](int position) { return model.offsetOf(listdocument::placeAt(document, position)); };
    const QTextCursor cursor = m_listBox->textCursor();
    // Forwards from just after the start of a match selected, so the next one follows it.
    qsizetype from = offsetOf(cursor.hasSelection() ? cursor.selectionStart() : cursor.position());
    // With a match selected at offsets 10 to 14, the forward search starts at 11; from 10 it would
    // find the same match again. Backwards it starts from 10 unchanged.
    if (direction == lists::FindDirection::Forward && cursor.hasSelection())
        ++from;
    const lists::TextMatch match = m_finder->find(m_needle, from, direction);
    if (!match.found()) {
        //: pt_BR: "%1" não foi encontrado.
        m_notice.sayBriefly(tr("\"%1\" not found.").arg(m_needle));
        return;
    }
    selectMatch(m_listBox, model, match);
    if (match.wrapped && direction == lists::FindDirection::Forward) {
        //: pt_BR: Encontrado de novo a partir do início.
        m_notice.sayBriefly(tr("Found again from the start."));
    } else if (match.wrapped) {
        //: pt_BR: Encontrado de novo a partir do fim.
        m_notice.sayBriefly(tr("Found again from the end."));
    } else {
        // Takes away a message left by an earlier search, such as "not found".
        m_notice.hide();
    }
}

// Both ends go from offset to list place to document position: a match at 10 of length 3 is
// selected from offset 10 to 13. The anchor is set at the start and the cursor moved to the end.
void selectMatch(QPlainTextEdit *listBox, const lists::ListModel &model,
                 const lists::TextMatch &match)
{
    QTextDocument *document = listBox->document();
    QTextCursor selection(document);
    selection.setPosition(listdocument::positionOf(document, model.placeAt(match.position)));
    selection.setPosition(
        listdocument::positionOf(document, model.placeAt(match.position + match.length)),
        QTextCursor::KeepAnchor);
    listBox->setTextCursor(selection);
    listBox->ensureCursorVisible();
    // Typing focus moves to the list box, away from wherever the search was called.
    listBox->setFocus(Qt::OtherFocusReason);
}
