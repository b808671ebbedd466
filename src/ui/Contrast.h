#pragma once

#include <QColor>

namespace pager {

// Readability of text on its background, as the WCAG measure it: the
// relative luminance of a colour (0 black to 1 white) and the contrast ratio
// of two colours (1 to 21). Normal text wants at least 4.5.
inline constexpr double kReadableContrast = 4.5;

double relativeLuminance(const QColor& colour);
double contrastRatio(const QColor& a, const QColor& b);

// `background` made darker, keeping its hue, until light `text` on it reaches
// `ratio`; unchanged when it already does.
QColor darkenedFor(const QColor& background, const QColor& text, double ratio = kReadableContrast);

// `text` made darker, keeping its hue, until it reaches `ratio` on a light
// `background`; unchanged when it already does.
QColor darkenedTextOn(const QColor& text, const QColor& background, double ratio = kReadableContrast);

} // namespace pager
