#include "ui/ProportionalLayout.h"

#include "core/LayoutSuffix.h"
#include "ui/Form1Widgets.h"

#include <QVariant>

#include <algorithm>
#include <cmath>

namespace pager {

namespace {

int toPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

// Drop-down lists keep the height their style gives them.
bool keepsItsHeight(const QWidget* control)
{
    const QString name = control->objectName();
    return name.startsWith(QLatin1String("cbo")) || name.startsWith(QLatin1String("Com"));
}

} // namespace

void ProportionalLayout::record(const std::vector<QWidget*>& controls, QSize baseClientTwips)
{
    m_base = baseClientTwips;
    m_controls.clear();
    for (QWidget* control : controls) {
        const QVariant twips = control->property("designTwips");
        std::optional<DesignGeometry> place;
        if (twips.isValid()) {
            const QRect r = twips.toRect();
            place = DesignGeometry{r.x(), r.y(), r.width(), r.height()};
        }
        const double fontSize = control->font().pointSizeF();
        const std::string suffix = makeLayoutSuffix(place, fontSize > 0 ? std::optional(fontSize) : std::nullopt);
        control->setProperty("tag", control->property("tag").toString() + QString::fromStdString(suffix));
        if (place && control != controls.front()) // the background is the client area itself
            m_controls.emplace_back(control);
    }
}

void ProportionalLayout::apply(QSize clientPixels) const
{
    if (m_base.isEmpty() || clientPixels.isEmpty())
        return; // minimised: nothing to lay out, the design numbers stay intact
    const double rx = clientPixels.width() * double(kTwipsPerPixel) / m_base.width();
    const double ry = clientPixels.height() * double(kTwipsPerPixel) / m_base.height();
    for (const auto& control : m_controls) {
        if (!control)
            continue;
        const auto n = readLayoutSuffix(control->property("tag").toString().toStdString());
        const double fontSize = n[4] * std::min(rx, ry);
        if (fontSize > 0) {
            QFont font = control->font();
            font.setPointSizeF(fontSize);
            control->setFont(font);
        }
        const int left = toPixels(n[0] * rx);
        const int top = toPixels(n[1] * ry);
        const int width = toPixels(n[2] * rx);
        const int height = keepsItsHeight(control) ? control->height() : toPixels(n[3] * ry);
        control->setGeometry(left, top, width, height);
    }
}

} // namespace pager
