#pragma once

#include "lists/listfile.h"

#include <QString>

#include <functional>

class QLabel;
class QPlainTextEdit;

/**
 * The list text shown and the commands on its items: Add, Remove, Clear and Recover, the item
 * counter and the size rules. The widget holds lines; the list text joins them with CR LF.
 */
class ItemCommands
{
public:
    /** Add refuses a list text longer than this. */
    static constexpr qsizetype maxListLength = 60000;
    /** The new item box keeps this many characters. */
    static constexpr int maxItemLength = 250;

    ItemCommands(QPlainTextEdit *listText, QPlainTextEdit *newItem, QLabel *counterLabel,
                 int &counter);

    QString listText() const;
    void setListText(const QString &text);
    /** The length of listText(), without building it. */
    qsizetype listTextLength() const;
    /** Told the share done (0 to 1) while a large text is being shown. */
    void setProgress(std::function<void(double)> progress) { m_progress = std::move(progress); }

    /** Shows a loaded list text and its counter. */
    void show(const lists::LoadedText &loaded);
    /** Appends the new item as the next one; false, and nothing added, when the list is full. */
    bool add();
    /** Removes the selected text. */
    void remove();
    void clear();
    /** Shows a recovered text where the shown one was scrolled to. */
    void showRecovered(const lists::LoadedText &recovered);
    /** Keeps the new item box to one item of at most maxItemLength characters. */
    void newItemChanged();

private:
    void showCounter();

    QPlainTextEdit *m_listText;
    QPlainTextEdit *m_newItem;
    QLabel *m_counterLabel;
    int &m_counter;
    std::function<void(double)> m_progress;
};
