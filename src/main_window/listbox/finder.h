#pragma once

#include "lists/findtext.h"

#include <QObject>
#include <QString>

#include <optional>

class ItemCommands;
namespace lists {
class ListModel;
}
class Notice;
class QPlainTextEdit;
class QWidget;
namespace platform {
class Dialogs;
}

/**
 * Find in the list box: Ctrl+F asks for a text and selects its next match, F3 and Shift+F3
 * the next and the previous one, going round the end; letter case and accents do not count.
 * A miss is said on the list box's notice line, never in a box. The folded list is made at
 * the first search after the text changed, and dropped at the next change.
 */
class Finder : public QObject
{
    Q_OBJECT

public:
    Finder(QWidget *window, QPlainTextEdit *listBox, const ItemCommands &items,
           platform::Dialogs &dialogs, Notice &notice);

    /** Ctrl+F: asks for the text, then finds it from the caret on. */
    void ask();
    void findNext() { find(lists::FindDirection::Forward); }
    void findPrevious() { find(lists::FindDirection::Backward); }

private:
    void find(lists::FindDirection direction);

    QWidget *m_window;
    QPlainTextEdit *m_listBox;
    const ItemCommands &m_items;
    platform::Dialogs &m_dialogs;
    Notice &m_notice;
    QString m_needle;
    std::optional<lists::TextFinder> m_finder;
    bool m_finderHidesDone = false; // whether m_finder skips the done items
};

/** Selects a match of the list text in the list box, scrolled into view, the box focused. */
void selectMatch(QPlainTextEdit *listBox, const lists::ListModel &model,
                 const lists::TextMatch &match);
