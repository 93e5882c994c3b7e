#pragma once

#include "lists/currentlist.h"
#include "lists/listfile.h"
#include "lists/listmodel.h"
#include "lists/listmove.h"
#include "main_window/listbox/listdocument.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QKeyEvent;
class QLabel;
class QPlainTextEdit;

/** What an undo or redo key asks for; Ctrl+Shift+Z and Ctrl+Y both redo. */
enum class HistoryKey { None, Undo, Redo };
HistoryKey historyKeyOf(const QKeyEvent &event);

/**
 * The list text shown and the commands on its items: Add, Remove, Clear and Recover, the item
 * counter and the size rules. The list is a ListModel; the box shows it, and each command is
 * an edit of the model that the box then makes in its document, so no command reads the
 * whole text back from the box. A change the box's document gets from elsewhere is read back
 * into the model.
 *
 * Each command can be undone and redone, counter included, as long as the list stays shown:
 * showing a list (a switch, New List, an outside reload) starts its history afresh, so an undo
 * never brings back text of another list or from before a reload.
 */
class ItemCommands
{
public:
    /** Add refuses a list text longer than this. */
    static constexpr qsizetype maxListLength = lists::ListModel::maxLength;
    /** The new item box keeps this many characters. */
    static constexpr int maxItemLength = 250;
    /** A merge into a list of fewer lines is shown as its whole text, not line by line. */
    static constexpr qsizetype linesShownAfresh = 1000;

    ItemCommands(QPlainTextEdit *listText, QPlainTextEdit *newItem, QLabel *counterLabel,
                 int &counter);
    ~ItemCommands();
    ItemCommands(const ItemCommands &) = delete;
    ItemCommands &operator=(const ItemCommands &) = delete;

    QString listText() const { return m_model.text(); }
    void setListText(const QString &text);
    /** The length of listText(), without building it. */
    qsizetype listTextLength() const { return m_model.length(); }
    /** Whether a list is still being put into the box, so that no command may run. */
    bool busy() const { return filling(); }
    /** The list shown, as lines. */
    const lists::ListModel &model() const { return m_model; }
    /** Told the share done (0 to 1) while a large text is being shown. */
    void setProgress(std::function<void(double)> progress) { m_progress = std::move(progress); }

    /** Shows a loaded list text and its counter, with no history. */
    void show(const lists::LoadedText &loaded);
    /**
     * Shows a loaded list in parts, returning to the event loop between them, so that the
     * window goes on answering; shown() is called once the whole list is in the box. The
     * model, made from the loaded text, holds the whole list at once; the commands wait until
     * it is shown.
     */
    void showInPieces(const lists::LoadedText &loaded, lists::ListModel model,
                      std::function<void()> shown);
    /** Shows at once what showInPieces() has not shown yet, or the list when it never began. */
    void finishShowing(const lists::LoadedText &loaded);
    /** Empties the box while another list is read; the model stays until that list comes. */
    void showNothingYet();
    /** Appends the new item as the next one; false, and nothing added, when the list is full. */
    bool add();
    /**
     * Appends an item that comes from elsewhere as add() would, counted and undone as it is;
     * the item box and the focus are left as they are.
     */
    bool addItem(const QString &item);
    /** Removes the selected text. */
    void remove();
    void clear();
    /** Shows a recovered text where the shown one was scrolled to. */
    void showRecovered(const lists::LoadedText &recovered);
    /** Recover: takes the counter read back and, when long enough, the text. */
    void recover(const lists::CurrentList::Recovered &recovered);
    /** Shows a text that a recovery copy kept, as one command that can be undone. */
    void restore(const QString &text);
    /**
     * Shows a merge into the list as one command that can be undone, only the lines it changed
     * rewritten, the caret, the selection and an open edit following their lines (see
     * endFollowing()); false where the box cannot take it now. `editGoesOn`: false where the
     * edit ended.
     */
    bool restoreMerged(const lists::LinesChange &change, bool *editGoesOn);
    /** The caret, the selection and an open edit, taken before the whole text changes. */
    struct Following;
    Following startFollowing();
    /**
     * Puts them back on their lines in the text shown now. Where the line being edited was
     * itself changed or removed, the edit ends and the box gets back what it held before:
     * false then.
     */
    bool endFollowing(Following following);
    /** Between the two: the text shown is another program's change, not the user's. */
    bool followingOutsideChange() const { return m_following; }

    /** Steps back over the last command; false when there is none. */
    bool undo();
    /** Does again the last command undone; false when there is none. */
    bool redo();
    /** Forgets every step: the list was reloaded from outside or another list is shown. */
    void clearHistory() { m_model.clearHistory(); }
    /** Called after every change of the list text by a command, an undo or a redo. */
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }
    /** Keeps the new item box to one item of at most maxItemLength characters. */
    void newItemChanged();

    /**
     * Moves the lines the list box's selection touches (or the caret's line) one place up
     * (-1) or down (+1), the selection with them; false where they cannot go further.
     */
    bool moveLines(int by);

    /** The lines the list box's selection touches, or the caret's line: the first and the count. */
    std::pair<qsizetype, qsizetype> touchedLines() const;
    /**
     * Moves `count` lines from `first` to stand from line `to` of the result (a drag), as
     * Alt+Up and Alt+Down move them, the selection on them; false where nothing moved.
     */
    bool moveLinesTo(qsizetype first, qsizetype count, qsizetype to);
    /**
     * Move to another list: the lines the selection touches go to the end of that list's file,
     * written first; taken out here only once it is, as one step whose undo takes them back
     * out of it. Nothing where no command may run now.
     */
    std::optional<lists::WriteResult> moveToList(const QString &path);
    /** Selects whole lines, from `first`, and brings them into view. */
    void selectLines(qsizetype first, qsizetype count);
    /** Sort A to Z, as one step; false where the list was in that order already. */
    bool sort();
    /** Told what an undo or redo did, or could not do, to the other list of a move. */
    void setOnOtherList(std::function<void(const lists::StepAcross &, bool undone)> told)
    {
        m_otherList = std::move(told);
    }

    /** Why an edit of a line cannot begin. */
    enum class EditRefusal { None, Busy, TooLong };
    /**
     * Puts the text of a line (an item's without its "#  ", another line whole) into the item
     * box, where Add then replaces the line with it instead of adding; what the box held waits.
     */
    EditRefusal beginEdit(qsizetype line);
    /** The line being edited, while an edit is open. */
    std::optional<qsizetype> editedLine() const;
    /** Leaves the edit, the line as it was and the box as before it began. */
    void cancelEdit();
    /** Told when an edit ends: replaced, cancelled, or the list changed under it. */
    void setOnEditEnded(std::function<void()> ended) { m_editEnded = std::move(ended); }

    // Done marks (lists/donemark.h).
    /**
     * Marks the items the selection touches (or the caret's line) done, or open again when all
     * of them are done already; the caret and the selection stay. False when nothing changed.
     */
    bool toggleDone();
    /** The same for the item of one line. */
    bool toggleDone(qsizetype line);
    /** Removes every done item, as one step; false when there was none. */
    bool removeDone();
    /** Hides the done items from the box, or shows them again; the list stays as it is. */
    void setDoneHidden(bool hidden);
    bool doneHidden() const { return m_doneHidden; }

private:
    void showCounter();
    /** Shows the whole text of the model afresh. */
    void showWhole();
    /** Makes in the box the edits the model made, the counter included; then tells. */
    void showStep(const std::optional<lists::ListStep> &step);
    /** Lines moved in the model and the box: the view's scroll before, or none if none moved. */
    std::optional<int> showMove(qsizetype first, qsizetype count, qsizetype to);
    /** Undo or redo of the model, reaching the other list of a move first. */
    bool stepAcross(bool undoing);
    /** A command of the model over the whole list (Sort, Remove done items), made and shown. */
    bool stepOfWholeList(std::optional<lists::ListStep> (lists::ListModel::*command)());
    /** Checks, in a debug build, that the box shows what the model holds. */
    void checkShown() const;
    void documentChanged();
    void showNextPiece();
    /** A list shown in pieces is all there: told so. */
    void tellShown();
    /** Whether the box is still being filled or its done items hidden, so that no command may run.
     */
    bool filling() const { return m_filler != nullptr || m_doneFrom.has_value(); }

    QPlainTextEdit *m_listText;
    QPlainTextEdit *m_newItem;
    QLabel *m_counterLabel;
    int &m_counter;
    lists::ListModel m_model;
    std::function<void()> m_onChange;
    std::function<void(double)> m_progress;
    bool m_editing = false; // the box's document is being changed to show the model
    QMetaObject::Connection m_documentWatch;
    std::unique_ptr<listdocument::Filler> m_filler;
    std::function<void()> m_shown;
    bool m_doneHidden = false;
    /** The list box's selection (or caret) as places of the list, and the lines it touches. */
    struct Selection
    {
        lists::ListPlace anchor;
        lists::ListPlace position;
        qsizetype first = 0;
        qsizetype last = 0; // a selection that ends where a line begins does not touch it
    };
    Selection selection() const;
    /** Hides the done items among the lines a step wrote, or all, while they are hidden. */
    void hideDoneOf(const lists::ListStep *step);
    void hideDoneItems(qsizetype first, qsizetype last, bool hidden);
    /**
     * Hides the done items (or shows every line) from the first line on, a slice of the list
     * each turn of the event loop, so that the window goes on answering; commands wait.
     */
    void startDonePass();
    void doneSlice();
    std::optional<qsizetype> m_doneFrom; // the next line of that pass
    bool m_doneSliceQueued = false;
    bool toggleDone(qsizetype first, qsizetype last);

    struct Edit
    {
        qsizetype line = 0;
        QString prefix; // kept in front of the edited text: "#  " for an item
        QString draft;  // what the item box held before
    };
    std::optional<Edit> m_edit;
    bool m_following = false;

public:
    struct Following
    {
        QStringList before;
        lists::ListPlace anchor;
        lists::ListPlace caret;
        std::optional<Edit> edit;
        int scroll = 0;
    };

private:
    /** The caret, the selection and an open edit taken now, with the lines they were on. */
    Following followingFrom(QStringList before);
    /** The caret, selection and edit put back where `followed` says their lines went. */
    bool follow(Following following, const QList<lists::FollowedLine> &followed);
    std::function<void()> m_editEnded;
    std::function<void(const lists::StepAcross &, bool undone)> m_otherList;
    /** Ends an open edit because the list changed; what was typed stays in the box. */
    void dropEdit();
    bool replaceEdited();
};
