#include "ui/Contrast.h"

#include <cmath>

namespace pager {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The colour with its HSL lightness scaled by `factor` (0 to 1).
QColor withLightness(const QColor& colour, double factor)
{
    const QColor hsl = colour.toHsl();
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), static_cast<float>(hsl.lightnessF() * factor))
        .toRgb();
}

QColor darkened(const QColor& colour, const QColor& other, double ratio)
{
    QColor result = colour;
    for (double factor = 1.0; contrastRatio(result, other) < ratio && factor > 0.0; factor -= 0.02)
        result = withLightness(colour, factor);
    return result;
}

} // namespace

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor darkenedFor(const QColor& background, const QColor& text, double ratio)
{
    return darkened(background, text, ratio);
}

QColor darkenedTextOn(const QColor& text, const QColor& background, double ratio)
{
    return darkened(text, background, ratio);
}

} // namespace pager
