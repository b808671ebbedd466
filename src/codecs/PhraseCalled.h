#pragma once

#include "codecs/EditResult.h"
#include "core/EepromImage.h"

#include <string>
#include <string_view>

namespace pager {

// "Code Of Phrase Called": the byte at address 38 edited as two hexadecimal
// digits; 00 disables it.
inline constexpr int kPhraseCalledAddress = 38;
inline constexpr std::string_view kPhraseCalledNotHex = "Please insert a heximal numeric!";
inline constexpr std::string_view kPhraseCalledTooLong = "Please do not input over 2 Hex digit";

// The stored byte as two upper-case hexadecimal digits ("0A", "D0").
std::string phraseCalledText(const EepromImage& image);

// The box's text after a key release: empty changes nothing; one or two hex
// digits (0-9, A-F in either case, nothing else) are stored at once; three
// or more hex digits, or any other character, are refused.
EditResult enterPhraseCalled(EepromImage& image, std::string_view text);

} // namespace pager
