#pragma once

#include <QColor>

class QAbstractItemView;
class QWidget;

// The design's colours on the desktop's theme: kept where they read, made readable where not.
namespace themecolours {

/** The design's blue on the theme's box ground: a white box on a light theme, dark on a dark. */
void setBlueOnBox(QWidget *box);
/** The locked item box: the design's grey, with the blue as dark as reading needs. */
void setLockedBox(QWidget *box);
/** A done item's text in the list box: dimmed towards the ground, as far as it still reads. */
QColor doneText(const QWidget *box);
/** The selected entry's highlight, darkened (or lightened) until its text reads on it. */
void makeHighlightReadable(QAbstractItemView *view);

} // namespace themecolours
