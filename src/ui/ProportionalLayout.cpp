#include "ui/ProportionalLayout.h"

#include "core/LayoutSuffix.h"
#include "ui/Form1Widgets.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace pager {

namespace {

int toPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

// Drop-down lists keep the height their style gives them, and grow as the
// text boxes beside them do (their font never grows faster) when the window
// is taller than the design.
bool keepsItsHeight(const QWidget* control)
{
    const QString name = control->objectName();
    return name.startsWith(QLatin1String("cbo")) || name.startsWith(QLatin1String("Com"));
}

// The mark of a check box or option button (and so its hit area) at the
// style's size times the font's growth; at or below the design size the
// style's own.
void growMarkWithFont(QWidget* control, double fontScale)
{
    constexpr int kDesignMark = 13;
    const QString sheet =
        fontScale > 1.0 ? QStringLiteral("*::indicator { width: %1px; height: %1px; }")
                              .arg(static_cast<int>(std::lround(kDesignMark * fontScale)))
                        : QString();
    if (control->styleSheet() != sheet)
        control->setStyleSheet(sheet);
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
            m_controls.push_back({control, control->height()});
    }
}

void ProportionalLayout::apply(QSize clientPixels) const
{
    if (m_base.isEmpty() || clientPixels.isEmpty())
        return; // minimised: nothing to lay out, the design numbers stay intact
    const double rx = clientPixels.width() * double(kTwipsPerPixel) / m_base.width();
    const double ry = clientPixels.height() * double(kTwipsPerPixel) / m_base.height();
    const double fontScale = std::min(rx, ry);
    for (const auto& [control, designHeight] : m_controls) {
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
        const int height = keepsItsHeight(control)
                               ? std::max(designHeight, static_cast<int>(std::lround(designHeight * ry)))
                               : toPixels(n[3] * ry);
        control->setGeometry(left, top, width, height);
        if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control))
            growMarkWithFont(control, fontScale);
    }
}

} // namespace pager
