#include "core/LayoutSuffix.h"

#include <cstdlib>
#include <sstream>

namespace pager {

namespace {
std::string shortestDecimal(double value)
{
    std::ostringstream out;
    out.precision(15);
    out << value;
    return out.str();
}
} // namespace

std::string makeLayoutSuffix(const std::optional<DesignGeometry>& place, std::optional<double> fontSize)
{
    std::string suffix = ",#";
    if (!place)
        return suffix;
    for (int value : {place->left, place->top, place->width, place->height})
        suffix += std::to_string(value) + "#";
    if (fontSize)
        suffix += shortestDecimal(*fontSize) + "#";
    return suffix;
}

std::array<double, 5> readLayoutSuffix(std::string_view tag)
{
    std::array<double, 5> numbers{};
    std::size_t pos = tag.find('#');
    if (pos == std::string_view::npos)
        return numbers;
    ++pos;
    for (double& number : numbers) {
        const std::size_t close = tag.find('#', pos);
        if (close == std::string_view::npos)
            break;
        const std::string text(tag.substr(pos, close - pos));
        number = std::strtod(text.c_str(), nullptr);
        pos = close + 1;
    }
    return numbers;
}

} // namespace pager
