#pragma once

#include "codecs/EditResult.h"
#include "core/EepromImage.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pager {

// The pager's display characters and the ten user phrases ("Phrase 71" to
// "Phrase 80"). Phrase p (0-9) is twelve character codes at 136 + 12p; code
// 12 (space) fills the positions after the last character.

// Code = position. Entry 10 is the two-character text "no": it is shown but
// can never be typed, since lookups go one character at a time.
inline constexpr std::array<std::string_view, 43> PhraseCharTable{
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "no", "U", " ", "-", "]",
    "[", "A", "b", "C", "D", "E", "F", "G", "H", "I", "J", "L", "M", "n", "o",
    "P", "q", "r", "S", "T", "u", "W", "Y", "_", "?", "N", "!", "=",
};

inline constexpr int kPhraseCount = 10;
inline constexpr int kPhraseLength = 12;
inline constexpr int kPhraseSpaceCode = 12;
inline constexpr int kFirstPhraseNumber = 71; // the label of phrase 0
inline constexpr const char* kPhraseInvalidChar = "Please insert a valid char!";

constexpr int phraseAddress(int phrase) { return 136 + kPhraseLength * phrase; }

// The lowest code whose entry is exactly this character (case counts); -1
// when there is none.
int Ch_To_Code(char c);

// The phrase as its box shows it: the entries of its codes (codes above 42
// show nothing), trailing spaces removed. Empty for a phrase outside 0..9.
std::string phraseText(const EepromImage& image, int phrase);

// What a key typed into a phrase box becomes before it reaches the box: "O"
// and "o" become the digit "0"; a table character stays; another letter
// becomes the table's other case of it ("a" -> "A", "B" -> "b"); anything
// else, control keys such as Backspace included, passes unchanged (the key
// release then refuses a character outside the table). Enter is not a
// character here: the window takes it before calling this.
char mapPhraseKey(char typed);

// The phrase box's text after a key release. Every character needs a code,
// else the edit is refused with "Please insert a valid char!" and nothing is
// stored. Otherwise the codes are stored in order and the rest of the twelve
// positions get the space code; an empty text stores an empty phrase. A text
// of more than twelve characters (a stored "no" shows two characters for one
// code) stores its first twelve codes only: a phrase is always exactly twelve
// codes and never reaches into the next one.
EditResult enterPhrase(EepromImage& image, int phrase, std::string_view text);

// Stores the first twelve `codes` as phrase `phrase` (0-9), the rest of the
// twelve positions getting the space code.
void storePhraseCodes(EepromImage& image, int phrase, const std::vector<int>& codes);

// --- A phrase as exact text ------------------------------------------------
// A code that no typed character gives back (above 42, the two-character "no",
// and the "o" that a typed "o" does not give since it becomes "0") is written
// "\xNN", its code in two hexadecimal digits; "\" is no display character, so
// the form is never ambiguous.

// The display text of one code, or its "\xNN" form.
std::string phraseCodeText(int code);

// The codes a text gives, each character turned as the phrase box turns a
// typed key and each "\xNN" taken as that code. When a character has no code,
// `refusedCharacter` is that character (all its bytes, for a character of
// several UTF-8 bytes) and `refusedPosition` its position counted from 1.
struct PhraseCodes {
    std::vector<int> codes;
    std::string refusedCharacter;
    int refusedPosition = 0;
};
PhraseCodes readPhraseCodes(std::string_view text);

} // namespace pager
