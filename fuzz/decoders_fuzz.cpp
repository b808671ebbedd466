// The decoders over any 256-byte image, as after a read from a pager or the
// open of a table file: synthesizer words, capcodes, password, serial
// number, alert lists, tunes, music lengths and phrases.
//
// Properties checked (besides no crash and no undefined behaviour):
// - decodePll, any band and multiplier: the hexadecimal texts are upper-case
//   hexadecimal of the image's words; with a valid reference word the
//   spacing is finite and above 0, the channel text ends in "KHz", a
//   frequency given is 0..99999999 and is the text shown, and a list entry
//   is offered only in bands 4 and 5 and lies within the list; without one,
//   the spacing is the current one and the box stays empty.
// - Capcodes: at most 8388607, shown as at least 7 digits that read back as
//   the value; slots outside 0..3 read as 0.
// - Password: four numbers of 0 to 255 written out, 4 to 12 digits.
// - Serial number: 12 characters exactly when the check bytes match.
// - List positions within their lists (or -1 where a list may show nothing),
//   a tune's position naming the stored code, music lengths of 0 to 127
//   seconds or "255", phrases of table characters only without a trailing space.
#include "FuzzCheck.h"
#include "codecs/Alerts.h"
#include "codecs/Frequency.h"
#include "codecs/Identity.h"
#include "codecs/Phrases.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <string>

using namespace pager;

namespace {

bool isUpperHex(const std::string& text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    return text.size() == 1 || text.front() != '0';
}

std::uint64_t hexValue(const std::string& text)
{
    std::uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return value;
}

bool allDigits(const std::string& text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return !text.empty();
}

void checkPll(const EepromImage& image, int band, std::uint8_t multiplier, float current)
{
    const PllReading r = decodePll(image, band, multiplier, current);
    FUZZ_CHECK(r.mutl == std::to_string(multiplier));
    FUZZ_CHECK(isUpperHex(r.incd) && hexValue(r.incd) == image.cell(55));
    FUZZ_CHECK(isUpperHex(r.pllN)
               && hexValue(r.pllN) == (std::uint64_t{image.cell(56)} << 16 | image.cell(57) << 8 | image.cell(58)));
    std::uint64_t w = std::uint64_t{image.cell(60)} << 8 | image.cell(61);
    if (band == 5)
        w |= std::uint64_t{image.cell(3)} << 16;
    FUZZ_CHECK(isUpperHex(r.pllR) && hexValue(r.pllR) == w);

    if (!r.referenceValid) {
        FUZZ_CHECK(std::bit_cast<std::uint32_t>(r.spacingKHz) == std::bit_cast<std::uint32_t>(current));
        FUZZ_CHECK(r.frequencyText.empty() && !r.frequency && !r.spacingListEntry);
        return;
    }
    FUZZ_CHECK(band >= 0 && band <= 5);
    FUZZ_CHECK(std::isfinite(r.spacingKHz) && r.spacingKHz > 0);
    FUZZ_CHECK(r.channel.size() > 3 && r.channel.ends_with("KHz"));
    FUZZ_CHECK(!r.frequencyText.empty());
    if (r.frequency) {
        FUZZ_CHECK(*r.frequency >= 0 && *r.frequency <= 99'999'999);
        FUZZ_CHECK(r.frequencyText == std::to_string(*r.frequency));
    }
    if (band == 4)
        FUZZ_CHECK(r.spacingListEntry && *r.spacingListEntry >= -1 && *r.spacingListEntry <= 1);
    else if (band == 5)
        FUZZ_CHECK(r.spacingListEntry && *r.spacingListEntry >= 0 && *r.spacingListEntry <= 2);
    else
        FUZZ_CHECK(!r.spacingListEntry);
}

void checkIdentity(const EepromImage& image, int slot)
{
    for (int s = -1; s <= kCapcodeSlots; ++s) {
        const std::uint32_t value = capcodeValue(image, s);
        FUZZ_CHECK(value <= 8'388'607);
        if (s < 0 || s >= kCapcodeSlots)
            FUZZ_CHECK(value == 0);
        const std::string text = capcodeText(image, s);
        FUZZ_CHECK(text.size() >= 7 && allDigits(text) && std::stoul(text) == value);
    }
    (void)capcodeValue(image, slot);

    const std::string password = passwordText(image);
    FUZZ_CHECK(password.size() >= 4 && password.size() <= 12 && allDigits(password));

    const std::string serial = serialText(image);
    FUZZ_CHECK(serial.size() == (serialAreaValid(image) ? 12u : 0u));
    FUZZ_CHECK(SerialChecksum(image) >= 0 && SerialChecksum(image) <= 65535);
}

void checkAlerts(const EepromImage& image, int box)
{
    const int baud = baudListIndex(image);
    FUZZ_CHECK(baud >= -1 && baud < static_cast<int>(kBaudTexts.size()));
    const int outOfService = outOfServiceListIndex(image);
    FUZZ_CHECK(outOfService >= 0 && outOfService < static_cast<int>(kOutOfServiceTexts.size()));
    const int lock = sequentialLockListIndex(image);
    FUZZ_CHECK(lock >= 0 && lock < static_cast<int>(kSequentialLockTexts.size()));

    for (int row = -1; row <= kCapcodeRows; ++row) {
        const int tune = tuneListIndex(image, row);
        FUZZ_CHECK(tune >= -1 && tune < static_cast<int>(kTuneTable.size()));
        if (tune >= 0)
            FUZZ_CHECK(kTuneTable[static_cast<std::size_t>(tune)].code == image.cell(tuneAddress(row)));
    }

    for (int b = kFirstMusicLengthBox - 1; b <= kLastMusicLengthBox + 1; ++b) {
        const std::string text = musicLengthText(image, b);
        if (b < kFirstMusicLengthBox || b > kLastMusicLengthBox) {
            FUZZ_CHECK(text.empty());
            continue;
        }
        FUZZ_CHECK(text.size() >= 3 && allDigits(text));
        const int seconds = std::stoi(text);
        FUZZ_CHECK(seconds == 255 || seconds <= 127);
    }
    (void)musicLengthText(image, box);
}

void checkPhrases(const EepromImage& image, int index)
{
    for (int p = -1; p <= kPhraseCount; ++p) {
        const std::string text = phraseText(image, p);
        if (p < 0 || p >= kPhraseCount) {
            FUZZ_CHECK(text.empty());
            continue;
        }
        FUZZ_CHECK(text.size() <= 2 * static_cast<std::size_t>(kPhraseLength));
        FUZZ_CHECK(text.empty() || text.back() != ' ');
        for (const char c : text)
            FUZZ_CHECK(Ch_To_Code(c) >= 0 || c == 'n' || c == 'o');
    }
    (void)phraseText(image, index);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    EepromImage image;
    const auto cells = input.ConsumeBytes<Byte>(EepromImage::kSize);
    std::copy(cells.begin(), cells.end(), image.bytes().begin());
    const int band = input.ConsumeIntegralInRange(-1, 6);
    const std::uint8_t multiplier = input.ConsumeIntegral<std::uint8_t>();
    const float current = std::bit_cast<float>(input.ConsumeIntegral<std::uint32_t>());
    const int index = input.ConsumeIntegral<int>();

    checkPll(image, band, multiplier, current);
    checkIdentity(image, index);
    checkAlerts(image, index);
    checkPhrases(image, index);
    return 0;
}
