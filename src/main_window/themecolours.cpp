#include "main_window/themecolours.h"

#include "platform/contrast.h"

#include <QAbstractItemView>
#include <QPalette>
#include <QWidget>

namespace themecolours {

namespace {

const QColor designBlue(0x00, 0x00, 0xFF);
const QColor designGrey(0x80, 0x80, 0x80);

void setBoxColours(QWidget *box, const QColor &ground, const QColor &text)
{
    QPalette palette = box->palette();
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
        palette.setColor(role, ground);
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
        palette.setColor(role, text);
    box->setAutoFillBackground(true);
    box->setPalette(palette);
}

} // namespace

void setBlueOnBox(QWidget *box)
{
    // The theme's own ground for boxes, as the window's parent palette gives it.
    const QColor ground = box->parentWidget() ? box->parentWidget()->palette().color(QPalette::Base)
                                              : box->palette().color(QPalette::Base);
    setBoxColours(box, ground, platform::legibleOn(designBlue, ground));
}

void setLockedBox(QWidget *box)
{
    setBoxColours(box, designGrey, platform::legibleOn(designBlue, designGrey));
}

QColor doneText(const QWidget *box)
{
    const QColor text = box->palette().color(QPalette::Text);
    const QColor ground = box->palette().color(QPalette::Base);
    const auto halfway = [](int a, int b) { return (a + b) / 2; };
    const QColor dimmed(halfway(text.red(), ground.red()), halfway(text.green(), ground.green()),
                        halfway(text.blue(), ground.blue()));
    return platform::legibleOn(dimmed, ground);
}

void makeHighlightReadable(QAbstractItemView *view)
{
    // The focused entry is drawn under a tint of the highlight and its text with it (Fusion),
    // which takes a tenth of the contrast: hence a margin over the comfortable one.
    constexpr double ratio = platform::comfortableContrast * 1.1;
    QPalette palette = view->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = palette.color(group, QPalette::HighlightedText);
        palette.setColor(
            group, QPalette::Highlight,
            platform::legibleOn(palette.color(group, QPalette::Highlight), text, ratio));
    }
    view->setPalette(palette);
}

} // namespace themecolours
