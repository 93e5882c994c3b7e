#pragma once

#include <QLabel>
#include <QRect>
#include <QTimer>

class QPlainTextEdit;

/**
 * A line of news at the foot of a widget: what happened to the list without the user asking
 * (another program's change merged, a version kept apart). It takes a strip of its own there,
 * the widget made shorter above it, so no line of the list is hidden under it; it takes the
 * theme's colours. It never takes the keyboard focus and asks nothing, so typing goes on; it
 * goes after a while, at the next change of the widget's text, or on a click. While the widget
 * is hidden (under the help page) it waits, and shows again with it while its time lasts.
 */
class Notice : public QLabel
{
    Q_OBJECT

public:
    static constexpr int shownMilliseconds = 20000;
    /** For a word about a command the user just gave ("not found"). */
    static constexpr int briefMilliseconds = 5000;

    /** Shown at the foot of `over`, in its parent. */
    explicit Notice(QPlainTextEdit *over);

    /** Shows the text, in place of any shown before, for the whole time again. */
    void say(const QString &text) { showFor(text, shownMilliseconds); }
    /** A word about a command the user just gave, for a shorter while. */
    void sayBriefly(const QString &text) { showFor(text, briefMilliseconds); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showFor(const QString &text, int milliseconds);
    /** Shown in its strip, the widget above it made shorter. */
    void reveal();
    /** Hidden, the widget given back its whole height. */
    void withdraw();
    /** Gone for good, until the next news. */
    void dismiss();

    QPlainTextEdit *m_over;
    QTimer m_timer;
    QRect m_whole;          // the widget's place while no notice takes part of it
    bool m_placing = false; // the widget is resized by the notice itself
    bool m_fresh = false;   // said in this turn of the event loop: a change now is its cause
};
