#pragma once

#include <QLabel>
#include <QTimer>

class QPlainTextEdit;

/**
 * A word about the list box's commands ("Not found") on a line at the foot of the list box:
 * no box to close, it never takes the focus and goes after a few seconds or the next word.
 */
class ListNotice : public QLabel
{
    Q_OBJECT

public:
    static constexpr int shownMilliseconds = 5000;

    explicit ListNotice(QPlainTextEdit *listBox);
    void say(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QPlainTextEdit *m_listBox;
    QTimer m_timer;
};
