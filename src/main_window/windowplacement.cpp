#include "main_window/windowplacement.h"

#include "app/settings.h"
#include "platform/desktop.h"
#include "platform/onscreen.h"
#include "platform/twips.h"
#include "platform/windowplace.h"

#include <QWidget>

#include <cmath>

using platform::twipsToPixels;

namespace {

// The designed place of the window, in twips.
QPoint designedPlace()
{
    return {twipsToPixels(2085), twipsToPixels(1755)};
}

// A place this close to the desktop's right or bottom edge leaves too little of the window
// to grab: it starts at the fallback place instead.
constexpr int nearRightEdge = 180;
constexpr int nearBottomEdge = 100;
constexpr int fallback = 1000;
constexpr int cascadeStep = 450;

} // namespace

WindowPlacement::WindowPlacement(QWidget &window)
    : m_window(window)
{
}

void WindowPlacement::restore(const platform::Settings &settings, int cascade)
{
    QPoint place = designedPlace();
    if (const auto top = settings.top())
        place.setY(twipsToPixels(*top));
    if (const auto left = settings.left())
        place.setX(twipsToPixels(*left));

    const QRect desktop = platform::desktopGeometry();
    if (place.y() > desktop.bottom() + 1 - twipsToPixels(nearBottomEdge))
        place.setY(twipsToPixels(fallback));
    if (place.x() > desktop.right() + 1 - twipsToPixels(nearRightEdge))
        place.setX(twipsToPixels(fallback));
    // A place on a monitor that is gone would leave the window where nobody sees it.
    const QSize frame = m_window.frameGeometry().size();
    if (!platform::onSomeScreen(QRect(place, frame)))
        place = designedPlace();
    m_requestedPlace = place;
    // A title bar's height down and right for each window open before it, so none hides another.
    const int step = twipsToPixels(cascadeStep);
    place += QPoint(step, step) * cascade;
    // Then all of the window onto the screen that shows most of it, whatever the scale.
    m_shiftedPlace
        = platform::wholeOnScreen(QRect(place, frame), platform::screenAreas(), designedPlace());
    m_window.move(m_shiftedPlace);
}

void WindowPlacement::keepWholeOnScreen()
{
    if (m_window.pos() != m_shiftedPlace)
        return;
    const QPoint place = platform::wholeOnScreen(m_window.frameGeometry(), platform::screenAreas(),
                                                 m_shiftedPlace);
    if (place == m_shiftedPlace)
        return;
    m_shiftedPlace = place;
    m_window.move(place);
}

void WindowPlacement::store(platform::Settings &settings) const
{
    // Where the window cannot learn its place, the one remembered from another desktop stays.
    if (!platform::windowPlaceIsKnown())
        return;
    const QPoint place = m_window.pos() == m_shiftedPlace ? m_requestedPlace : m_window.pos();
    settings.setPlace(int(std::lround(platform::pixelsToTwips(place.y()))),
                      int(std::lround(platform::pixelsToTwips(place.x()))));
}
