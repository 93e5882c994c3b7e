#pragma once

#include <QObject>
#include <QPoint>

#include <functional>
#include <optional>

class ItemCommands;
class Notice;
class QListWidget;
class QMimeData;
class QPlainTextEdit;
class QWidget;

/**
 * The list box by the mouse: pressing on the selection (or on a line's "#") and dragging
 * moves the whole lines it touches, to drop between two lines, a mark drawn where they will
 * land, as Alt+Up and Alt+Down move them; dropped on a catalogue entry they go to that list.
 * Escape cancels. A press that does not move is a click as before, left to the box; one on
 * a "#" is also told as a click on that line's mark. Text dropped from another program becomes
 * items by Add's rules.
 */
class LineDrag : public QObject
{
    Q_OBJECT

public:
    /** `mayChange`: the list shown may be changed now. */
    LineDrag(QPlainTextEdit *listBox, QListWidget *catalogue, ItemCommands &items, Notice &notice,
             std::function<bool()> mayChange);

    /** Whether lines are being dragged. */
    bool dragging() const { return m_dragging; }

signals:
    /** Lines were dropped on the entry of another list; they are the box's selection now. */
    void droppedOnList(const QString &entry);
    /**
     * A press on a line's "#" was let go without moving: a click on the line's mark, told
     * once the box has had it too (for a command on the mark of that line).
     */
    void markClicked(qsizetype line);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Press
    {
        QPoint at;
        qsizetype first = 0;
        qsizetype count = 0;
        bool onSelection = false; // taken from the box, so that the selection stays
    };
    bool pressed(const QPoint &at);
    void moved(const QPoint &at);
    bool released(const QPoint &at, const QPoint &global);
    void cancel();
    /** The gap between lines nearest a point of the viewport: 0 before the first line. */
    qsizetype gapAt(const QPoint &at) const;
    /** The catalogue entry under a point of the screen, if any. */
    QString entryAt(const QPoint &global) const;
    bool dropFromOutside(QEvent *event);
    void addDropped(const QMimeData &data);

    QPlainTextEdit *m_listBox;
    QWidget *m_viewport; // the list box's, compared even while the box is being destroyed
    QListWidget *m_catalogue;
    ItemCommands &m_items;
    Notice &m_notice;
    std::function<bool()> m_mayChange;
    QWidget *m_mark; // where the lines will land
    std::optional<Press> m_press;
    bool m_dragging = false;
};
