#pragma once

#include <QLabel>
#include <QTimer>

/**
 * A line of news at the foot of a widget, over it: what happened to the list without the
 * user asking (another program's change merged, a version kept apart). It never takes the
 * keyboard focus and asks nothing, so typing goes on; it goes after a while, or on a click.
 */
class Notice : public QLabel
{
    Q_OBJECT

public:
    static constexpr int shownMilliseconds = 20000;
    /** For a word about a command the user just gave ("not found"). */
    static constexpr int briefMilliseconds = 5000;

    /** Shown over the foot of `over`, in its parent. */
    explicit Notice(QWidget *over);

    /** Shows the text, in place of any shown before, for the whole time again. */
    void say(const QString &text) { showFor(text, shownMilliseconds); }
    /** A word about a command the user just gave, for a shorter while. */
    void sayBriefly(const QString &text) { showFor(text, briefMilliseconds); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showFor(const QString &text, int milliseconds);
    void place();

    QWidget *m_over;
    QTimer m_timer;
};
