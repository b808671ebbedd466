#include "codecs/NumberText.h"

#include <charconv>
#include <limits>
#include <string>

namespace pager {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string_view trimSpaces(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isPlainDigits(std::string_view text)
{
    const std::string_view body = trimSpaces(text);
    if (body.empty())
        return false;
    for (const char c : body) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

std::optional<double> readNumber(std::string_view text)
{
    std::string_view body = trimSpaces(text);
    bool negative = false;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }

    // Digits with at most one point among them, and at least one digit.
    int digits = 0;
    int points = 0;
    bool nonZeroBeforePoint = false;
    for (const char c : body) {
        if (isDigit(c)) {
            ++digits;
            if (c != '0' && points == 0)
                nonZeroBeforePoint = true;
        } else if (c == '.') {
            ++points;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || points > 1)
        return std::nullopt;

    double value = 0.0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value,
                                              std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Only digits and a point were let through, so "out of range" means a
        // whole part too large for a double, or a fraction too small for one.
        value = nonZeroBeforePoint ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc() || end != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace pager
