#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

class ItemCommands;
class Notice;
class QPlainTextEdit;
class QThread;
class QWidget;
class ShownList;
namespace lists {
struct FolderMatch;
}
namespace platform {
class Dialogs;
}

/**
 * Find in every list: Ctrl+Shift+F asks for a text and looks for it in every list of the
 * folder, off the window's thread, changing none (the list shown as the window holds it).
 * One match is shown selected in its list; several are offered as "list — line" to choose
 * from; none is said on the notice line. A list is left for another the usual way.
 */
class FolderFinder : public QObject
{
    Q_OBJECT

public:
    FolderFinder(QWidget *window, ShownList &shown, QPlainTextEdit *listBox,
                 const ItemCommands &items, platform::Dialogs &dialogs, Notice &notice);
    ~FolderFinder() override;

    void ask();

signals:
    /** A match is shown selected, or the search ended without one. */
    void finished();

private:
    void answer(const std::vector<lists::FolderMatch> &matches);
    void show(const lists::FolderMatch &match);
    /** Selects the needle's first match from the line on. */
    void selectFrom(qsizetype line);

    QWidget *m_window;
    ShownList &m_shown;
    QPlainTextEdit *m_listBox;
    const ItemCommands &m_items;
    platform::Dialogs &m_dialogs;
    Notice &m_notice;
    QString m_needle;
    std::unique_ptr<QThread> m_thread;
    std::atomic_bool m_stop = false;
};
