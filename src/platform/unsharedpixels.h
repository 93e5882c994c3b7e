#pragma once

namespace platform {

/**
 * While it lives, an X11 connection made sends the window's pixels to the server over the
 * connection rather than through shared memory. Qt's shared pixels make its next paint over
 * them wait for the server (a round trip), so an idle window woke three times for its clock's
 * one repaint a minute; sent over the connection the repaint is one wakeup. The window is
 * small, and its pixels go that way over a remote display anyway. Made before the application
 * (whose connection reads the choice once) and gone after it, so that programs started later,
 * a browser for a link, do not inherit the choice; one the user made stays.
 */
class UnsharedPixels
{
public:
    UnsharedPixels();
    ~UnsharedPixels();
    UnsharedPixels(const UnsharedPixels &) = delete;
    UnsharedPixels &operator=(const UnsharedPixels &) = delete;

private:
    bool m_set = false; // by this, not by the user
};

} // namespace platform
