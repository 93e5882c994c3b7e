/*
 * Turns key presses into signals along two paths: shortcuts for the keys that count anywhere in
 * the window, and an event filter for those that count in one text box only.
 */
#include "main_window/windowkeys.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QShortcut>

#include <utility>

WindowKeys::WindowKeys(QWidget *window, QPlainTextEdit *itemBox, QPlainTextEdit *listBox)
    : QObject(window)
    , m_itemBox(itemBox)
    , m_listBox(listBox)
{
    m_itemBox->installEventFilter(this);
    m_listBox->installEventFilter(this);
    // Each sequence is paired with the signal it raises, so activated is connected straight to
    // that signal with no slot between.
    const std::pair<QKeySequence, void (WindowKeys::*)()> shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Q), &WindowKeys::quitAsked},
        {QKeySequence(Qt::CTRL | Qt::Key_N), &WindowKeys::newListAsked},
        {QKeySequence(Qt::CTRL | Qt::Key_P), &WindowKeys::printAsked},
        {QKeySequence(Qt::Key_F1), &WindowKeys::helpAsked},
        {QKeySequence(Qt::Key_Escape), &WindowKeys::escapeAsked},
    };
    for (const auto &[keys, said] : shortcuts) {
        auto *shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, said);
    }
}

bool WindowKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Enter is the keypad's key. Modifiers are not looked at, so Shift+Enter counts too.
        if (watched == m_itemBox && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            emit enterInItemBox();
            return true;
        }
        if (watched == m_listBox && key == Qt::Key_Delete) {
            emit deleteInListBox();
            // Consumed, so the box does not also act on the key.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
