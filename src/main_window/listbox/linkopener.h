#pragma once

#include "lists/itemlinks.h"

#include <QObject>

#include <optional>

class ItemCommands;
class Notice;
class QMenu;
class QPlainTextEdit;
class QWidget;
namespace platform {
class Shell;
}

/**
 * Web and mail addresses in the list box: drawn as links, opened by the desktop's handler
 * (through the shell, as the about window's links are) on Ctrl+click or "Open link" on the
 * list box's menu while the caret is on one. A plain click only moves the caret. A link
 * that does not open is said on the notice line.
 */
class LinkOpener : public QObject
{
    Q_OBJECT

public:
    LinkOpener(QWidget *window, QPlainTextEdit *listBox, const ItemCommands &items,
               platform::Shell &shell, Notice &notice);

    /** Adds "Open link" to the list box's menu, for the link under the caret. */
    void addToMenu(QMenu *menu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /** The link at a position of the box's document. */
    std::optional<lists::ItemLink> linkAt(int position) const;
    /** Hands the link to the shell; one it could not open is said on the notice line. */
    void open(const QString &target);

    QWidget *m_window;
    QPlainTextEdit *m_listBox;
    const ItemCommands &m_items;
    platform::Shell &m_shell;
    Notice &m_notice;
    QWidget *m_viewport; // the list box's, compared even while the box is being destroyed
};
