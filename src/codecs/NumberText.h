#pragma once

#include <optional>
#include <string_view>

namespace pager {

// The one rule every editor box uses to decide whether its text reads as a
// number (capcodes, password, music lengths, frequency).
//
// Accepted: optional spaces or tabs around the number; an optional "+" or "-"
// directly in front of it; decimal digits 0-9 with at most one "." anywhere
// among them ("12", "8.3", "8.", ".5"); at least one digit.
// Not accepted: exponents ("1e3"), hexadecimal or octal forms ("&H10",
// "0x10", "&O7"), group separators ("1,000"), a "," as decimal point, currency
// signs, spaces inside the number or between sign and digits, a lone sign or
// point. The rule does not depend on the system's locale.
//
// A number too large for a double reads as +/- infinity, so callers refuse it
// by their range check.
std::optional<double> readNumber(std::string_view text);

// The text without its surrounding spaces and tabs.
std::string_view trimSpaces(std::string_view text);

// True when the text, spaces and tabs around it aside, is one or more of the
// digits 0-9 and nothing else (no sign, point, exponent or separator).
bool isPlainDigits(std::string_view text);

// The value of an ASCII hexadecimal digit (either case); -1 for any other character.
int hexDigitValue(char c);

} // namespace pager
