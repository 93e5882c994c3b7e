#pragma once

#include <QObject>

#include <functional>

class QPlainTextEdit;
class QWidget;
class ItemCommands;

/**
 * Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y: in the item box its own typing first, then the list;
 * anywhere else in the window the list. The list steps only while `listMayStep` says so
 * (no help page over it, a list current, no load under way). Once the list changes by the
 * user's hand (the box's text became an item, or a command changed the list), what was typed
 * in the box before is no step any more: Ctrl+Z goes to the list at once.
 */
class UndoKeys : public QObject
{
    Q_OBJECT

public:
    UndoKeys(QWidget *window, QPlainTextEdit *itemBox, QPlainTextEdit *listBox, ItemCommands &items,
             std::function<bool()> listMayStep);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void undoList();
    void redoList();

    QPlainTextEdit *m_itemBox;
    ItemCommands &m_items;
    std::function<bool()> m_listMayStep;
};
