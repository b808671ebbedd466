#pragma once

class QDialog;

namespace pager {

// Gives a dialog its fixed design size (in twips, at 15 to a pixel) and puts
// it in the middle of its screen rather than over its owner.
void centreOnScreen(QDialog* dialog, int twipsWidth, int twipsHeight);

} // namespace pager
