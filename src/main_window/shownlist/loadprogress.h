#pragma once

#include <QElapsedTimer>

class QProgressBar;
class QWidget;

/**
 * How far a large list's load is, shown over the list text once it takes longer than a
 * moment, with the wait cursor; fed by the item commands (0 at the start, 1 at the end).
 */
class LoadProgress
{
public:
    explicit LoadProgress(QWidget *window);
    ~LoadProgress();
    LoadProgress(const LoadProgress &) = delete;
    LoadProgress &operator=(const LoadProgress &) = delete;

    /** inEventLoop: called between slices the event loop runs, so nothing need be yielded. */
    void progress(double share, bool inEventLoop = false);

private:
    QWidget *m_window;
    QElapsedTimer m_clock;
    QProgressBar *m_bar = nullptr; // "loadProgress", made at the first long load
    bool m_busy = false;
};
