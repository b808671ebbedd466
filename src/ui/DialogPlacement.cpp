#include "ui/DialogPlacement.h"

#include "ui/WidgetFactory.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>

namespace pager {

void centreOnScreen(QDialog* dialog, int twipsWidth, int twipsHeight)
{
    dialog->setFixedSize(twipsToPixels(twipsWidth), twipsToPixels(twipsHeight));
    const QScreen* screen = dialog->screen() ? dialog->screen() : QApplication::primaryScreen();
    if (!screen)
        return;
    // An explicit place also keeps the dialog from being centred on its owner.
    const QRect area = screen->availableGeometry();
    dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

} // namespace pager
