#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class DoneItems;
class Finder;
class ItemCommands;
class Notice;
class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QWidget;
namespace platform {
class Dialogs;
class Settings;
} // namespace platform

/**
 * The list box's own keys and menu: Alt+Up and Alt+Down move the lines of the selection,
 * F2 or a double-click edits the line in the item box (Enter replaces it, Escape leaves it),
 * Ctrl+F, F3 and Shift+F3 find, and the context menu (also Shift+F10 and the Menu key) holds
 * them with undo, redo, copy and select all, then the done items' block (DoneItems). The box
 * stays locked to typing.
 */
class ItemArranger : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QPlainTextEdit *listBox;
        QPlainTextEdit *itemBox;
        QLabel *itemCaption;
        QPushButton *addButton;
    };

    /** `listMayStep`: a list is current, uncovered and not being loaded. */
    ItemArranger(QWidget *window, const Controls &controls, ItemCommands &items,
                 platform::Dialogs &dialogs, Notice &notice, std::function<bool()> listMayStep);
    /** Adds the done items' keys and entries, their choice kept in `settings`. */
    DoneItems &addDoneItems(platform::Settings &settings, std::function<void()> keepShownVersion);
    ~ItemArranger() override;

    /** Opens the list box's menu at a point of its viewport. */
    void showMenu(QPoint at);
    /** Whether the list shown may be changed now. */
    bool mayChange() const;

signals:
    /** The list box's menu is about to open: others add their commands to it. */
    void menuShowing(QMenu *menu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void move(int by);
    /** Copy: the selection as the lines shown hold it. */
    void copy();
    void edit(qsizetype line);
    void editCaretLine();
    void showEditCue();
    void retranslateActions();

    QWidget *m_window;
    Controls m_controls;
    ItemCommands &m_items;
    std::function<bool()> m_listMayStep;
    Notice &m_notice;
    Finder *m_finder;
    DoneItems *m_doneItems = nullptr;
    QWidget *m_viewport; // the list box's, compared even while the box is being destroyed
    QAction *m_edit;
    QAction *m_moveUp;
    QAction *m_moveDown;
    QAction *m_find;
    QAction *m_undo;
    QAction *m_redo;
    QAction *m_copy;
    QAction *m_selectAll;
};
