#pragma once

#include <QLabel>

/**
 * Words for screen readers alone, of what a command did where the window shows it without
 * words (an item added, the help page come or gone). A notification that is never seen: it
 * comes anew with each news, which screen readers speak, politely, the focus left where it is.
 * The notice line is the news that is also seen.
 */
class Announcer : public QLabel
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *window);

    /** "milk added, 4 tasks". */
    void itemAdded(const QString &item, int tasks);
    void helpShown(bool shown);

private:
    /**
     * Said once the command's own changes are told: a screen reader that spoke them after the
     * news would cut it short.
     */
    void say(const QString &text);
};
