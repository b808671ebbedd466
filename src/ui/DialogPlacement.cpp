#include "ui/DialogPlacement.h"

#include "ui/WidgetFactory.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QWidget>

#include <algorithm>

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

QPoint placeBeside(const QRect& window, const QRect& keepClear, const QRect& screen)
{
    constexpr int kGap = 8;
    const QSize size = window.size();
    // Inside the screen, as near to `wanted` as it allows.
    const auto inside = [&](QPoint wanted) {
        const int x = std::clamp(wanted.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
        const int y = std::clamp(wanted.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
        return QPoint(x, y);
    };
    const QPoint candidates[] = {
        {keepClear.right() + 1 + kGap, keepClear.top()},
        {keepClear.left() - kGap - size.width(), keepClear.top()},
        {keepClear.left(), keepClear.bottom() + 1 + kGap},
        {keepClear.left(), keepClear.top() - kGap - size.height()},
    };
    QPoint best = inside(candidates[0]);
    qint64 leastCovered = -1;
    for (const QPoint& candidate : candidates) {
        const QPoint place = inside(candidate);
        const QRect covered = QRect(place, size).intersected(keepClear);
        const qint64 area = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (area == 0)
            return place;
        if (leastCovered < 0 || area < leastCovered) {
            leastCovered = area;
            best = place;
        }
    }
    return best;
}

QRect screenArea(const QWidget* widget)
{
    const QScreen* screen = widget && widget->screen() ? widget->screen() : QApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace pager
