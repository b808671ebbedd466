#include "codecs/Phrases.h"

#include "codecs/NumberText.h"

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

    std::vector<int> codes;
    for (const char c : text) {
        const int code = Ch_To_Code(c);
        if (code < 0)
            return EditResult::refused(kPhraseInvalidChar);
        codes.push_back(code);
    }
    storePhraseCodes(image, phrase, codes);
    return EditResult::stored();
}

void storePhraseCodes(EepromImage& image, int phrase, const std::vector<int>& codes)
{
    if (!validPhrase(phrase))
        return;
    const int first = phraseAddress(phrase);
    for (int i = 0; i < kPhraseLength; ++i) {
        const auto position = static_cast<std::size_t>(i);
        image.setCell(first + i, position < codes.size() ? codes[position] : kPhraseSpaceCode);
    }
}

std::string phraseCodeText(int code)
{
    const bool typeable = code >= 0 && code < static_cast<int>(PhraseCharTable.size())
                          && PhraseCharTable[static_cast<std::size_t>(code)].size() == 1
                          && mapPhraseKey(PhraseCharTable[static_cast<std::size_t>(code)].front())
                                 == PhraseCharTable[static_cast<std::size_t>(code)].front();
    if (typeable)
        return std::string(PhraseCharTable[static_cast<std::size_t>(code)]);
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("\\x") + kHex[(code >> 4) & 0x0F] + kHex[code & 0x0F];
}

PhraseCodes readPhraseCodes(std::string_view text)
{
    const auto hexDigit = hexDigitValue;
    PhraseCodes result;
    int position = 0;
    for (std::size_t i = 0; i < text.size();) {
        ++position;
        const char c = text[i];
        if (c == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && hexDigit(text[i + 2]) >= 0
            && hexDigit(text[i + 3]) >= 0) {
            result.codes.push_back(hexDigit(text[i + 2]) * 16 + hexDigit(text[i + 3]));
            i += 4;
            continue;
        }
        const auto lead = static_cast<unsigned char>(c);
        std::size_t length = 1; // the bytes of one UTF-8 character
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        const int code = length == 1 ? Ch_To_Code(mapPhraseKey(c)) : -1;
        if (code < 0) {
            result.refusedCharacter = std::string(text.substr(i, length));
            result.refusedPosition = position;
            return result;
        }
        result.codes.push_back(code);
        ++i;
    }
    return result;
}

} // namespace pager
