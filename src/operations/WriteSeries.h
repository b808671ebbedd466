#pragma once

#include "core/EepromImage.h"

#include <optional>
#include <string>
#include <string_view>

namespace pager {

// The write series raises capcode 1 and/or 2 by one after each pager that was
// written and verified. Capcodes 3 and 4 never change in a series.
inline constexpr int kSeriesCapcodes = 2;

// "Capcode 2 > 2097151 so can not be increase!" for n = 1 (capcode n + 1).
std::string capcodeLimitMessage(int n);

// set_capcode: adds one to capcode n (0 or 1) whose box shows `boxText`.
// From a value of 2097151 or more nothing changes and the limit message is
// given; otherwise the new value goes into bytes 8 + 4n to 10 + 4n (bits 5
// and 6 of the first byte cleared, its enable bit kept) and its plain decimal
// text ("1235", no leading zeros) is what the box shows next. A box text that
// is not a whole number counts as the capcode the image holds.
struct CapcodeRaise {
    std::optional<std::string> newText; // set when raised
    std::string limitMessage;           // set when refused
};
CapcodeRaise raiseCapcode(EepromImage& image, int n, std::string_view boxText);

// How the pagers of one series went: counted after each press of "Write".
class SeriesTally {
public:
    void record(bool written) { ++(written ? m_written : m_failed); }
    int written() const { return m_written; }
    int failed() const { return m_failed; }

private:
    int m_written = 0;
    int m_failed = 0;
};

// "Written: 3   Failed: 1"
std::string seriesTallyText(const SeriesTally& tally);

} // namespace pager
