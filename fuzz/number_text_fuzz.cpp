// The number-text reader every editor box uses (codecs/NumberText).
//
// Properties checked (any text):
// - trimSpaces gives a part of the text itself with no space or tab at
//   either end, and trimming it again changes nothing.
// - isPlainDigits holds exactly when the trimmed text is one or more digits.
// - readNumber gives a value exactly when the trimmed text is an optional
//   sign, then digits with at most one point among them and at least one
//   digit (checked against a grammar written out here).
// - The value is never NaN; it is not below 0 without a "-" and not above 0
//   with one; for up to 15 digits without a point it is exactly the integer.
// - Plain digits always read as a number of at least 0.
#include "FuzzCheck.h"
#include "codecs/NumberText.h"

#include <cmath>
#include <string_view>

using namespace pager;

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct Grammar {
    bool number = false;
    bool negative = false;
    bool integral = false; // digits only, no point
    int digits = 0;
};

Grammar parse(std::string_view trimmed)
{
    Grammar g;
    std::size_t i = 0;
    if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-')) {
        g.negative = trimmed[i] == '-';
        ++i;
    }
    int points = 0;
    for (; i < trimmed.size(); ++i) {
        if (isDigit(trimmed[i]))
            ++g.digits;
        else if (trimmed[i] == '.')
            ++points;
        else
            return {};
    }
    g.number = g.digits > 0 && points <= 1;
    g.integral = points == 0;
    return g;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string_view trimmed = trimSpaces(text);
    FUZZ_CHECK(trimmed.data() >= text.data() && trimmed.data() + trimmed.size() <= text.data() + text.size());
    FUZZ_CHECK(trimmed.empty() || (!isSpace(trimmed.front()) && !isSpace(trimmed.back())));
    FUZZ_CHECK(trimSpaces(trimmed) == trimmed);
    for (const char c : text.substr(0, static_cast<std::size_t>(trimmed.data() - text.data())))
        FUZZ_CHECK(isSpace(c));

    bool allDigits = !trimmed.empty();
    for (const char c : trimmed)
        allDigits = allDigits && isDigit(c);
    FUZZ_CHECK(isPlainDigits(text) == allDigits);

    const Grammar expected = parse(trimmed);
    const auto value = readNumber(text);
    FUZZ_CHECK(value.has_value() == expected.number);
    if (!value)
        return 0;
    FUZZ_CHECK(!std::isnan(*value));
    FUZZ_CHECK(expected.negative ? *value <= 0 : *value >= 0);
    if (allDigits)
        FUZZ_CHECK(*value >= 0);
    if (expected.integral && expected.digits <= 15) {
        double whole = 0;
        for (const char c : trimmed)
            if (isDigit(c))
                whole = whole * 10 + (c - '0');
        FUZZ_CHECK(*value == (expected.negative ? -whole : whole));
    }
    return 0;
}
