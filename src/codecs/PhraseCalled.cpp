#include "codecs/PhraseCalled.h"

#include <algorithm>

namespace pager {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string phraseCalledText(const EepromImage& image)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const Byte value = image.cell(kPhraseCalledAddress);
    return {kHex[value >> 4], kHex[value & 0x0F]};
}

EditResult enterPhraseCalled(EepromImage& image, std::string_view text)
{
    if (text.empty())
        return EditResult::unchanged();
    // Only ASCII hex digits count: a digit of another script is not one here.
    const bool allHex = std::ranges::all_of(text, [](char c) { return hexValue(c) >= 0; });
    if (!allHex)
        return EditResult::refused(std::string(kPhraseCalledNotHex));
    if (text.size() >= 3)
        return EditResult::refused(std::string(kPhraseCalledTooLong));
    int value = 0;
    for (char c : text)
        value = value * 16 + hexValue(c);
    image.setCell(kPhraseCalledAddress, value);
    return EditResult::stored();
}

} // namespace pager
