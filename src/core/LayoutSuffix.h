#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pager {

// A control's place and size in the window's design units (twips) and its
// font size in points, as recorded once at start-up.
struct DesignGeometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The text appended to every control's tag at start-up: ",#" then
// left#top#width#height# when the control has a place, then size# when it has
// a font ("&H8,7,1,chk" becomes "&H8,7,1,chk,#3600#333#2736#225#9#").
std::string makeLayoutSuffix(const std::optional<DesignGeometry>& place, std::optional<double> fontSize);

// Reads the five numbers back from a tag: they start after the first "#" and
// each is closed by "#". A number without its closing "#", and every number
// after it, counts as 0.
std::array<double, 5> readLayoutSuffix(std::string_view tag);

} // namespace pager
