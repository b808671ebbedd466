#pragma once

#include <QRect>

class QDialog;
class QWidget;

namespace pager {

// Gives a dialog its fixed design size (in twips, at 15 to a pixel) and puts
// it in the middle of its screen rather than over its owner.
void centreOnScreen(QDialog* dialog, int twipsWidth, int twipsHeight);

// Where a window of outer geometry `window` goes so that it does not cover
// `keepClear`: right of it, else left, below or above it, always inside
// `screen`; when none of these fits, the place that covers least of it.
// Returns the window's top left corner.
QPoint placeBeside(const QRect& window, const QRect& keepClear, const QRect& screen);

// The available area of the screen `widget` is on (or the primary screen).
QRect screenArea(const QWidget* widget);

} // namespace pager
