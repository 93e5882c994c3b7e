/*
 * Routes the undo and redo keys to one of two histories, the item box's own or the list's. Outside
 * the item box a window shortcut calls undoList() or redoList(); inside it the event filter claims
 * the key as a ShortcutOverride, then acts on the KeyPress that follows. Both ways to the list end
 * in the same two methods, so the check on whether it may step sits there.
 */
#include "main_window/listbox/undokeys.h"

#include "main_window/listbox/itemcommands.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextDocument>

// The connection is to the document listBox holds now, so ParagraphLayout::install(), which
// replaces it, has to come before.
UndoKeys::UndoKeys(QWidget *window, QPlainTextEdit *itemBox, QPlainTextEdit *listBox,
                   ItemCommands &items, std::function<bool()> listMayStep)
    : QObject(window)
    , m_itemBox(itemBox)
    , m_items(items)
    , m_listMayStep(std::move(listMayStep))
{
    const std::pair<QKeySequence, void (UndoKeys::*)()> keys[]
        = {{QKeySequence(Qt::CTRL | Qt::Key_Z), &UndoKeys::undoList},
           {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &UndoKeys::redoList},
           {QKeySequence(Qt::CTRL | Qt::Key_Y), &UndoKeys::redoList}};
    for (const auto &[key, handler] : keys)
        connect(new QShortcut(key, window), &QShortcut::activated, this, handler);
    m_itemBox->installEventFilter(this);
    // Another program's change arrives while the user types: the typing keeps its steps.
    connect(listBox->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_items.followingOutsideChange())
            m_itemBox->document()->clearUndoRedoStacks();
    });
}

bool UndoKeys::eventFilter(QObject *watched, QEvent *event)
{
    // Both of these types arrive as a QKeyEvent, which the cast below relies on.
    if (watched != m_itemBox
        || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return false;
    const HistoryKey key = historyKeyOf(*static_cast<QKeyEvent *>(event));
    if (key == HistoryKey::None)
        return false;
    // Taken from the window's shortcuts, so that the box decides.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    const QTextDocument *box = m_itemBox->document();
    if (key == HistoryKey::Undo) {
        if (!m_itemBox->isReadOnly() && box->isUndoAvailable())
            m_itemBox->undo();
        else
            undoList();
    } else {
        if (!m_itemBox->isReadOnly() && box->isRedoAvailable())
            m_itemBox->redo();
        else
            redoList();
    }
    // Taken even when the list did not step, so that the box does not handle the key again itself.
    return true;
}

void UndoKeys::undoList()
{
    if (m_listMayStep())
        m_items.undo();
}

void UndoKeys::redoList()
{
    if (m_listMayStep())
        m_items.redo();
}
