/*
 * Supports write series by raising one capcode by one, giving the limit message when it cannot
 * grow, and formatting the written and failed tally.
 */
#include "operations/WriteSeries.h"

#include "codecs/Identity.h"

#include <charconv>

namespace pager {

std::string capcodeLimitMessage(int n)
{
    return "Capcode " + std::to_string(n + 1) + " > 2097151 so can not be increase!";
}

CapcodeRaise raiseCapcode(EepromImage& image, int n, std::string_view boxText)
{
    std::uint64_t value = capcodeValue(image, n);
    std::uint64_t typed = 0;
    const auto [end, error] = std::from_chars(boxText.data(), boxText.data() + boxText.size(), typed);
    // Only a whole, non-empty decimal text replaces the image's value; "12a", "" or a number too
    // large for 64 bits keep it.
    if (error == std::errc() && end == boxText.data() + boxText.size() && !boxText.empty())
        value = typed;

    // Values at or above kCapcodeMax are refused, so the stored value never exceeds kCapcodeMax; a
    // typed 1234 is stored and shown as 1235.
    if (value >= kCapcodeMax)
        return {std::nullopt, capcodeLimitMessage(n)};
    const auto raised = static_cast<std::uint32_t>(value + 1);
    setCapcodeValue(image, n, raised);
    return {std::to_string(raised), {}};
}

std::string seriesTallyText(const SeriesTally& tally)
{
    return "Written: " + std::to_string(tally.written()) + "   Failed: " + std::to_string(tally.failed());
}

} // namespace pager
