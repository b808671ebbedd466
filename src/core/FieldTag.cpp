#include "core/FieldTag.h"

#include <charconv>
#include <vector>

namespace pager {

namespace {

std::vector<std::string_view> splitAtCommas(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos)
            return parts;
        start = comma + 1;
    }
}

std::optional<int> readNumber(std::string_view text, int base)
{
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    if (ec != std::errc{} || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<FieldTag> parseFieldTag(std::string_view tag)
{
    const auto parts = splitAtCommas(tag);
    if (parts.size() < 4)
        return std::nullopt;
    std::string_view addressText = parts[0];
    if (addressText.size() < 3 || (addressText.substr(0, 2) != "&H" && addressText.substr(0, 2) != "&h"))
        return std::nullopt;
    const auto address = readNumber(addressText.substr(2), 16);
    const auto bit = readNumber(parts[1], 10);
    const auto width = readNumber(parts[2], 10);
    if (!address || !bit || !width || *address < 0 || *address > 255 || *bit < 0 || *width < 1
        || *bit + *width > 8)
        return std::nullopt;
    return FieldTag{*address, *bit, *width, std::string(parts[3])};
}

} // namespace pager
