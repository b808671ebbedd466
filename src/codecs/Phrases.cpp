#include "codecs/Phrases.h"

namespace pager {

namespace {

bool validPhrase(int phrase) { return phrase >= 0 && phrase < kPhraseCount; }

// Case changes for ASCII letters only; other bytes have no other case.
char upperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char lowerCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

int Ch_To_Code(char c)
{
    for (std::size_t code = 0; code < PhraseCharTable.size(); ++code) {
        const std::string_view entry = PhraseCharTable[code];
        if (entry.size() == 1 && entry.front() == c)
            return static_cast<int>(code);
    }
    return -1;
}

std::string phraseText(const EepromImage& image, int phrase)
{
    if (!validPhrase(phrase))
        return {};
    std::string text;
    for (int i = 0; i < kPhraseLength; ++i) {
        const int code = image.cell(phraseAddress(phrase) + i);
        if (code < static_cast<int>(PhraseCharTable.size()))
            text += PhraseCharTable[static_cast<std::size_t>(code)];
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

char mapPhraseKey(char typed)
{
    if (typed == 'O' || typed == 'o')
        return '0';
    if (Ch_To_Code(typed) >= 0)
        return typed;
    const char upper = upperCase(typed);
    const char lower = lowerCase(typed);
    for (const std::string_view entry : PhraseCharTable) {
        if (entry.size() == 1 && (entry.front() == upper || entry.front() == lower))
            return entry.front();
    }
    return typed;
}

EditResult enterPhrase(EepromImage& image, int phrase, std::string_view text)
{
    if (!validPhrase(phrase))
        return EditResult::unchanged();

    std::array<int, kPhraseLength> codes;
    codes.fill(kPhraseSpaceCode);
    std::size_t position = 0;
    for (const char c : text) {
        const int code = Ch_To_Code(c);
        if (code < 0)
            return EditResult::refused(kPhraseInvalidChar);
        if (position < codes.size())
            codes[position++] = code;
    }

    const int first = phraseAddress(phrase);
    for (std::size_t i = 0; i < codes.size(); ++i)
        image.setCell(first + static_cast<int>(i), codes[i]);
    return EditResult::stored();
}

} // namespace pager
