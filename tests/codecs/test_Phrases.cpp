#include "codecs/Phrases.h"
#include "support/ImageChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pager::testing::cellsFrom;
using pager::testing::onlyCellsChanged;

namespace {

using pager::EditResult;
using pager::EepromImage;

std::vector<int> phraseCodes(const EepromImage& image, int phrase)
{
    std::vector<int> codes;
    for (int i = 0; i < 12; ++i)
        codes.push_back(image.cell(136 + 12 * phrase + i));
    return codes;
}

// Codes followed by space codes up to twelve.
std::vector<int> padded(std::vector<int> codes)
{
    codes.resize(12, 12);
    return codes;
}

// What a box holds after the keys were typed one by one through the key-press
// mapping (Enter aside).
std::string typeKeys(const std::string& keys)
{
    std::string text;
    for (const char key : keys)
        text += pager::mapPhraseKey(key);
    return text;
}

TEST(PhraseTableTest, EveryTypableEntryIsFoundByItsOwnCode)
{
    for (int code = 0; code < 43; ++code) {
        const auto entry = pager::PhraseCharTable[static_cast<std::size_t>(code)];
        if (entry.size() == 1) {
            EXPECT_EQ(pager::Ch_To_Code(entry.front()), code) << entry;
        }
    }
    EXPECT_EQ(pager::Ch_To_Code(' '), 12);
    // Case counts; "no" is never found; letters outside the table have no code.
    EXPECT_EQ(pager::Ch_To_Code('u'), 35);
    EXPECT_EQ(pager::Ch_To_Code('U'), 11);
    EXPECT_EQ(pager::Ch_To_Code('N'), 40);
    EXPECT_EQ(pager::Ch_To_Code('n'), 28);
    for (char c : {'B', 'a', 'K', 'k', 'V', 'X', 'Z', '.', '+', '\0', '\xE9'})
        EXPECT_EQ(pager::Ch_To_Code(c), -1) << static_cast<int>(c);
}

TEST(PhraseKeyTest, KeysBecomeTheTableCharacterTheyMean)
{
    struct {
        char typed;
        char becomes;
    } const cases[] = {{'o', '0'}, {'O', '0'}, {'a', 'A'}, {'B', 'b'}, {'Q', 'q'}, {'R', 'r'}, {'y', 'Y'},
                       {'h', 'H'}, {'e', 'E'}, {'l', 'L'}, {'u', 'u'}, {'U', 'U'}, {'n', 'n'}, {'N', 'N'},
                       {'s', 'S'}, {'5', '5'}, {'?', '?'}, {' ', ' '}, {'k', 'k'}, {'X', 'X'}, {'.', '.'},
                       {'\b', '\b'}, {'\xE9', '\xE9'}};
    for (const auto& c : cases)
        EXPECT_EQ(pager::mapPhraseKey(c.typed), c.becomes) << c.typed;
}

struct TypedPhrase {
    std::string keys;
    std::string boxText;
    EditResult::Outcome outcome;
    std::vector<int> stored; // phrase 3 afterwards; starts as all 12s
};

void PrintTo(const TypedPhrase& c, std::ostream* os) { *os << '"' << c.keys << '"'; }

class TypedPhraseTest : public ::testing::TestWithParam<TypedPhrase> {};

TEST_P(TypedPhraseTest, StoresTheCodesOfWhatTheBoxHolds)
{
    const auto& c = GetParam();
    EepromImage image;
    for (int addr = 136; addr < 256; ++addr)
        image.setCell(addr, 12);
    const EepromImage before = image;

    const std::string text = typeKeys(c.keys);
    EXPECT_EQ(text, c.boxText);
    const auto result = pager::enterPhrase(image, 3, text);

    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(phraseCodes(image, 3), c.stored);
    if (result.isRefused()) {
        EXPECT_EQ(result.warning, "Please insert a valid char!");
    }
    EXPECT_TRUE(onlyCellsChanged(before, image, cellsFrom(172, 183)));
}

constexpr auto Stored = EditResult::Outcome::Stored;
constexpr auto Refused = EditResult::Outcome::Refused;

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedPhraseTest,
    ::testing::Values(TypedPhrase{"hello", "HELL0", Stored, padded({23, 20, 26, 26, 0})},
                      TypedPhrase{"bad", "bAD", Stored, padded({17, 16, 19})},
                      TypedPhrase{"Bus", "buS", Stored, padded({17, 35, 33})},
                      TypedPhrase{"no", "n0", Stored, padded({28, 0})},
                      TypedPhrase{"", "", Stored, padded({})},
                      TypedPhrase{" 1 2", " 1 2", Stored, padded({12, 1, 12, 2})},
                      TypedPhrase{"123456789012", "123456789012", Stored, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2}},
                      // The "k" has no code, so nothing of this text is stored.
                      TypedPhrase{"ok", "0k", Refused, padded({})},
                      TypedPhrase{"a.b", "A.b", Refused, padded({})}));

TEST(PhraseKeysTest, ARefusedKeyLeavesWhatTheEarlierKeysStored)
{
    EepromImage image;
    EXPECT_TRUE(pager::enterPhrase(image, 0, "0").isStored());
    EXPECT_TRUE(pager::enterPhrase(image, 0, "0k").isRefused());
    EXPECT_EQ(phraseCodes(image, 0), padded({0}));
    EXPECT_EQ(pager::phraseText(image, 0), "0");
}

TEST(PhraseShowTest, ShowsEntriesDropsUnknownCodesAndTrailingSpaces)
{
    struct {
        std::vector<int> codes;
        const char* text;
    } const cases[] = {
        {padded({1, 12, 2}), "1 2"},
        {padded({12, 12, 5}), "  5"},
        {padded({10}), "no"},
        {padded({23, 43, 20, 255, 26}), "HEL"},
        {padded({}), ""},
        {{28, 29, 40, 35, 11, 17, 31, 32, 38, 39, 41, 42}, "noNuUbqr_?!="},
    };
    for (const auto& c : cases) {
        EepromImage image;
        for (int i = 0; i < 12; ++i)
            image.setCell(136 + 12 * 9 + i, c.codes[static_cast<std::size_t>(i)]);
        EXPECT_EQ(pager::phraseText(image, 9), c.text);
    }
}

TEST(PhraseShowTest, ShownTextStoresTheSamePhraseAgain)
{
    EepromImage image;
    const std::vector<int> codes = padded({16, 12, 17, 13, 14, 15});
    for (int i = 0; i < 12; ++i)
        image.setCell(136 + i, codes[static_cast<std::size_t>(i)]);
    ASSERT_TRUE(pager::enterPhrase(image, 0, pager::phraseText(image, 0)).isStored());
    EXPECT_EQ(phraseCodes(image, 0), codes);
}

TEST(PhraseOverlongTest, AStoredNoEditedInPlaceKeepsTwelveCodesInItsOwnPhrase)
{
    EepromImage image;
    image.bytes().fill(0);
    // Phrase 9 (the last, ending at 255) and phrase 0 full of code 10.
    for (int phrase : {0, 9}) {
        for (int i = 0; i < 12; ++i)
            image.setCell(136 + 12 * phrase + i, 10);
    }
    const EepromImage before = image;

    for (int phrase : {0, 9}) {
        const std::string shown = pager::phraseText(image, phrase);
        ASSERT_EQ(shown, "nononononononononononono");
        // One more character typed at the end of the 24 shown.
        ASSERT_TRUE(pager::enterPhrase(image, phrase, shown + "A").isStored());
        EXPECT_EQ(phraseCodes(image, phrase), (std::vector<int>{28, 29, 28, 29, 28, 29, 28, 29, 28, 29, 28, 29}));
    }
    EXPECT_TRUE(onlyCellsChanged(before, image, [](int addr) { return (addr >= 136 && addr < 148) || addr >= 244; }));
}

TEST(PhraseOverlongTest, AnInvalidCharacterBeyondTheTwelfthStillRefusesTheText)
{
    EepromImage image;
    const EepromImage before = image;
    EXPECT_TRUE(pager::enterPhrase(image, 1, "nonononononono.").isRefused());
    EXPECT_EQ(image, before);
}

TEST(PhraseRangeTest, PhrasesOutsideZeroToNineDoNothing)
{
    EepromImage image;
    EXPECT_EQ(pager::enterPhrase(image, 10, "A").outcome, EditResult::Outcome::Unchanged);
    EXPECT_EQ(pager::enterPhrase(image, -1, "A").outcome, EditResult::Outcome::Unchanged);
    EXPECT_EQ(image, EepromImage{});
    EXPECT_EQ(pager::phraseText(image, 10), "");
}

} // namespace
