#pragma once

#include <QPoint>

class QWidget;
namespace platform {
class Settings;
}

/**
 * Where the working window goes: the place remembered from the last run (in twips), kept on
 * a screen that is there, then shifted wholly onto the screen that shows most of it. The
 * shift is no move of the user's, so the place remembered stays until the user moves it.
 */
class WindowPlacement
{
public:
    explicit WindowPlacement(QWidget &window);

    /**
     * Puts the window at the place the settings hold, or at its designed place; `cascade`
     * steps down and right of it, below as many windows open before it. Until the user moves
     * it, the place remembered is the one the settings held.
     */
    void restore(const platform::Settings &settings, int cascade = 0);
    /**
     * The frame's size is known only once the window is shown (on X11 only once the window
     * manager has framed it): until the user moves it, the window goes on fitting its screen.
     */
    void keepWholeOnScreen();
    /** Remembers the user's place, where the window can learn it. */
    void store(platform::Settings &settings) const;

private:
    QWidget &m_window;
    QPoint m_requestedPlace; // as read at start, kept on a screen
    QPoint m_shiftedPlace;   // where the window went to be wholly on its screen
};
