#pragma once

#include <QObject>
#include <QPoint>

#include <functional>
#include <optional>

class ItemCommands;
class QAction;
class QMenu;
class QPlainTextEdit;
class QWidget;
namespace platform {
class Settings;
}

/**
 * Done items in the list box: Ctrl+D or "Done" ticks the items the selection touches (a
 * click on an item's `#` the item of that line), a done item is shown struck through and
 * dimmed, "Hide done items" hides them (the choice kept in the settings) and "Remove done
 * items" removes them all as one step, the list as it was kept as an earlier version first.
 */
class DoneItems : public QObject
{
    Q_OBJECT

public:
    struct Needs
    {
        /** A list is current, uncovered, not being loaded, and may change. */
        std::function<bool()> mayChange;
        /** Keeps the list shown among its earlier versions. */
        std::function<void()> keepShownVersion;
    };

    DoneItems(QWidget *window, QPlainTextEdit *listBox, ItemCommands &items,
              platform::Settings &settings, Needs needs);
    ~DoneItems() override;

    /** Puts its entries into the list box's menu, as one block. */
    void addTo(QMenu &menu);

    /** A click on the `#` of that line: its item ticked, or open again. */
    void toggleLine(qsizetype line);

private:
    void toggle();
    void setHidden(bool hidden);
    void removeDone();
    void retranslate();

    QPlainTextEdit *m_listBox;
    ItemCommands &m_items;
    platform::Settings &m_settings;
    Needs m_needs;
    QAction *m_done;
    QAction *m_hide;
    QAction *m_remove;
    QAction *m_hiddenCount;
};
