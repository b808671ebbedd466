#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <vector>

namespace pager {

// Keeps every control of the main window in proportion to the window's size.
// At load each control's design place (twips) and font size are appended to
// its "tag" property; every resize then recomputes places, sizes and fonts from
// those numbers, so repeated resizes never accumulate rounding errors.
class ProportionalLayout {
public:
    // Appends the layout suffix to the tag of every control and takes
    // `baseClientTwips` as the size at which the design places hold.
    void record(const std::vector<QWidget*>& controls, QSize baseClientTwips);

    // Lays every recorded control out for a client area of `clientPixels`.
    void apply(QSize clientPixels) const;


private:
    struct Recorded {
        QPointer<QWidget> control;
        int designHeight; // pixels at load: what a drop-down list keeps
    };
    std::vector<Recorded> m_controls;
    QSize m_base;
};

} // namespace pager
