// Every editor's way from text or list choice to bytes in the codecs:
// capcodes, password, password-modification flag (Identity); baud rate,
// out-of-service and sequential-lock times, battery saving, tunes and music
// lengths (Alerts); phrases (Phrases). Any text, any box or list index.
//
// Properties checked:
// - No byte outside the edited field changes; within a shared byte, no bit
//   outside the field changes (the capcode's enable bit, the option bits).
// - Unchanged and Refused leave the whole image as it was; Refused comes
//   with a warning.
// - What is stored reads back as what was entered: the capcode is the
//   entered number taken to the nearest whole number, the password its four
//   digits, a music length twice the seconds (or 255), a phrase the codes of
//   its characters followed by spaces.
#include "FuzzCheck.h"
#include "codecs/Alerts.h"
#include "codecs/Identity.h"
#include "codecs/NumberText.h"
#include "codecs/Phrases.h"
#include "core/Rounding.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <set>
#include <string>

using namespace pager;

namespace {

// The bits of each address an edit may change.
using Allowed = std::array<Byte, EepromImage::kSize>;

Allowed bytes(int first, int count)
{
    Allowed allowed{};
    for (int a = first; a < first + count; ++a)
        if (a >= 0 && a < EepromImage::kSize)
            allowed[static_cast<std::size_t>(a)] = 0xFF;
    return allowed;
}

void checkOnly(const EepromImage& before, const EepromImage& after, const Allowed& allowed)
{
    for (std::size_t a = 0; a < allowed.size(); ++a)
        FUZZ_CHECK(((before.bytes()[a] ^ after.bytes()[a]) & ~allowed[a]) == 0);
}

void checkResult(const EditResult& result, const EepromImage& before, const EepromImage& after)
{
    if (!result.isStored())
        FUZZ_CHECK(before == after);
    if (result.isRefused())
        FUZZ_CHECK(!result.warning.empty());
}

bool validIndex(int i, int first, int last) { return i >= first && i <= last; }

void capcode(EepromImage& image, int slot, const std::string& text)
{
    const EepromImage before = image;
    const EditResult result = enterCapcode(image, slot, text);
    checkResult(result, before, image);
    Allowed allowed = validIndex(slot, 0, kCapcodeSlots - 1) ? bytes(capcodeAddress(slot), 3) : Allowed{};
    if (validIndex(slot, 0, kCapcodeSlots - 1))
        allowed[static_cast<std::size_t>(capcodeAddress(slot))] = 0x7F; // the enable bit stays
    checkOnly(before, image, allowed);
    if (result.isStored()) {
        const auto number = readNumber(text);
        FUZZ_CHECK(number && capcodeValue(image, slot) == static_cast<std::uint32_t>(nearest(*number)));
    }
}

void password(EepromImage& image, const std::string& text)
{
    const EepromImage before = image;
    const EditResult result = enterPassword(image, text);
    checkResult(result, before, image);
    checkOnly(before, image, bytes(kPasswordAddress, kPasswordDigits));
    if (result.isStored()) {
        const std::string shown = passwordText(image);
        FUZZ_CHECK(shown.size() == 4);
        const std::string_view typed = trimSpaces(text);
        FUZZ_CHECK(shown.substr(4 - typed.size()) == typed);
    }
}

void musicLength(EepromImage& image, int box, const std::string& text)
{
    const EepromImage before = image;
    const EditResult result = enterMusicLength(image, box, text);
    checkResult(result, before, image);
    const bool valid = validIndex(box, kFirstMusicLengthBox, kLastMusicLengthBox);
    checkOnly(before, image, valid ? bytes(musicLengthAddress(box), 1) : Allowed{});
    if (result.isStored()) {
        const auto number = readNumber(text);
        const int stored = image.cell(musicLengthAddress(box));
        FUZZ_CHECK(number && (stored == kMusicContinue ? *number == kMusicContinue : stored == nearest(*number * 2)));
    }
}

void phrase(EepromImage& image, int index, const std::string& text)
{
    const EepromImage before = image;
    const EditResult result = enterPhrase(image, index, text);
    checkResult(result, before, image);
    const bool valid = validIndex(index, 0, kPhraseCount - 1);
    checkOnly(before, image, valid ? bytes(phraseAddress(index), kPhraseLength) : Allowed{});
    if (result.isStored()) {
        for (int i = 0; i < kPhraseLength; ++i) {
            const int code = image.cell(phraseAddress(index) + i);
            const std::size_t at = static_cast<std::size_t>(i);
            FUZZ_CHECK(code == (at < text.size() ? Ch_To_Code(text[at]) : kPhraseSpaceCode));
        }
    }
    const char key = text.empty() ? '\0' : text.front();
    const char mapped = mapPhraseKey(key);
    FUZZ_CHECK(Ch_To_Code(mapped) >= 0 || mapped == key);
}

void lists(EepromImage& image, int index, bool on)
{
    EepromImage before = image;
    selectBaud(image, index);
    Allowed allowed{};
    allowed[kBaudAddress] = 0x30;
    checkOnly(before, image, allowed);
    if (validIndex(index, 0, 2))
        FUZZ_CHECK(baudListIndex(image) == index);

    before = image;
    selectOutOfService(image, index);
    allowed = {};
    allowed[32] = 0x01;
    allowed[36] = 0x30;
    checkOnly(before, image, allowed);
    if (validIndex(index, 0, 4))
        FUZZ_CHECK(outOfServiceListIndex(image) == index);

    before = image;
    selectSequentialLock(image, index);
    allowed = {};
    allowed[32] = 0x02;
    allowed[36] = 0x03;
    checkOnly(before, image, allowed);
    if (validIndex(index, 0, 4))
        FUZZ_CHECK(sequentialLockListIndex(image) == index);

    for (int row = -1; row <= kCapcodeRows; ++row) {
        before = image;
        selectTune(image, row, index);
        checkOnly(before, image, validIndex(row, 0, kCapcodeRows - 1) ? bytes(tuneAddress(row), 1) : Allowed{});
    }

    before = image;
    setBatterySaving(image, on);
    checkOnly(before, image, bytes(kBatterySavingAddress, 1));
    FUZZ_CHECK(batterySavingOn(image) == on);

    before = image;
    setPasswordModification(image, on);
    checkOnly(before, image, bytes(kPasswordModificationAddress, 1));
    FUZZ_CHECK(passwordModificationOn(image) == on);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int editor = input.ConsumeIntegralInRange(0, 4);
    const int index = input.ConsumeBool() ? input.ConsumeIntegralInRange(-2, 12) : input.ConsumeIntegral<int>();
    const bool on = input.ConsumeBool();
    const std::string text = input.ConsumeRandomLengthString(40);
    EepromImage image;
    const auto cells = input.ConsumeBytes<Byte>(EepromImage::kSize);
    std::copy(cells.begin(), cells.end(), image.bytes().begin());

    switch (editor) {
    case 0: capcode(image, index, text); break;
    case 1: password(image, text); break;
    case 2: musicLength(image, index, text); break;
    case 3: phrase(image, index, text); break;
    default: lists(image, index, on); break;
    }
    return 0;
}
