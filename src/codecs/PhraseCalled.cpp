#include "codecs/PhraseCalled.h"

#include "codecs/NumberText.h"

#include <algorithm>

namespace pager {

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
    const bool allHex = std::ranges::all_of(text, [](char c) { return hexDigitValue(c) >= 0; });
    if (!allHex)
        return EditResult::refused(std::string(kPhraseCalledNotHex));
    if (text.size() >= 3)
        return EditResult::refused(std::string(kPhraseCalledTooLong));
    int value = 0;
    for (char c : text)
        value = value * 16 + hexDigitValue(c);
    image.setCell(kPhraseCalledAddress, value);
    return EditResult::stored();
}

} // namespace pager
