// The frequency check and store (codecs/Frequency) with any band, frequency,
// spacing (NaN, infinities, huge, negative, tiny), multiplier and list entry.
//
// Properties checked:
// - encodePll gives words only for a band 0..5 and a finite spacing above 0,
//   and then the digit bytes are F's digits, INCD is 1..255, the divider word
//   fits 24 bits, the reference word its bytes and the layout mark is the band's.
// - SetFreqPLL stores exactly when encodePll gives words; refused, the image
//   is untouched; stored, only the frequency bytes (48..61, and 3 in bands 4
//   and 5) change, and the image decodes with a valid reference word.
// - checkFrequency is never Empty; Accepted only for F within the band and a
//   spacing the words can be computed for; Refused always with a warning.
// - checkFrequencyText: Empty exactly for an empty text, Accepted only for
//   1 to 8 digits that read as the accepted F.
// - storeFrequencyText never stores when it refuses and changes nothing but
//   the frequency bytes when it stores; the spacing it hands back is the check's.
#include "FuzzCheck.h"
#include "codecs/Frequency.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <string>

using namespace pager;

namespace {

bool isFrequencyByte(int band, int addr) { return (addr >= 48 && addr <= 61) || (addr == 3 && band >= 4); }

void checkOnlyFrequencyBytesChanged(const EepromImage& before, const EepromImage& after, int band)
{
    for (int addr = 0; addr < EepromImage::kSize; ++addr)
        if (!isFrequencyByte(band, addr))
            FUZZ_CHECK(before.cell(addr) == after.cell(addr));
}

float anySpacing(FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0: return std::bit_cast<float>(input.ConsumeIntegral<std::uint32_t>()); // any bit pattern
    case 1: return input.ConsumeFloatingPoint<float>();
    default: {
        constexpr float kInUse[] = {1.25f, 2.5f, 6.25f, 10.0f, 12.5f};
        return kInUse[input.ConsumeIntegralInRange(0, 4)];
    }
    }
}

std::int32_t anyFrequency(FuzzedDataProvider& input)
{
    if (input.ConsumeBool())
        return input.ConsumeIntegral<std::int32_t>();
    return input.ConsumeIntegralInRange<std::int32_t>(12'000'000, 95'000'000);
}

void checkEncode(int band, std::int32_t f, float spacing, std::uint8_t multiplier, const EepromImage& image)
{
    const auto words = encodePll(band, f, spacing, multiplier);
    if (words) {
        FUZZ_CHECK(band >= 0 && band <= 5 && std::isfinite(spacing) && spacing > 0);
        std::int32_t rest = f / 10;
        for (int i = 6; i >= 0; --i, rest /= 10)
            FUZZ_CHECK(words->digits[static_cast<std::size_t>(i)] == rest % 10);
        FUZZ_CHECK(words->incd >= 1);
        FUZZ_CHECK(words->divider < (1u << 24));
        FUZZ_CHECK(words->reference < (band == 5 ? (1u << 24) : (1u << 16)));
        FUZZ_CHECK(words->layoutMark == (band == 4 ? 0x97 : band == 5 ? 0x17 : 0));
    }

    EepromImage stored = image;
    const bool ok = SetFreqPLL(stored, band, f, spacing, multiplier);
    FUZZ_CHECK(ok == words.has_value());
    if (!ok) {
        FUZZ_CHECK(stored == image);
        return;
    }
    checkOnlyFrequencyBytesChanged(image, stored, band);
    FUZZ_CHECK(decodePll(stored, band, multiplier, spacing).referenceValid);
}

void checkCheck(int band, std::int32_t f, float spacing, std::uint8_t multiplier, int entry)
{
    const FrequencyCheck check = checkFrequency(band, f, spacing, multiplier, entry);
    FUZZ_CHECK(check.outcome != FrequencyCheck::Outcome::Empty);
    if (check.refused()) {
        FUZZ_CHECK(!check.warning.empty());
        return;
    }
    FUZZ_CHECK(check.frequency == f && check.warning.empty());
    FUZZ_CHECK(std::isfinite(check.spacingKHz) && check.spacingKHz > 0);
    FUZZ_CHECK(encodePll(band, f, check.spacingKHz, multiplier).has_value());
}

void checkText(int band, const std::string& text, float spacing, std::uint8_t multiplier, int entry,
               const EepromImage& image)
{
    const FrequencyCheck check = checkFrequencyText(band, text, spacing, multiplier, entry);
    FUZZ_CHECK((check.outcome == FrequencyCheck::Outcome::Empty) == text.empty());
    if (check.accepted())
        FUZZ_CHECK(parseFrequencyText(text) == check.frequency);

    EepromImage stored = image;
    float spacingAfter = spacing;
    const EditResult result = storeFrequencyText(stored, band, text, spacingAfter, multiplier, entry);
    FUZZ_CHECK(result.isStored() == check.accepted());
    FUZZ_CHECK(std::bit_cast<std::uint32_t>(spacingAfter) == std::bit_cast<std::uint32_t>(check.spacingKHz));
    if (!result.isStored())
        FUZZ_CHECK(stored == image);
    else
        checkOnlyFrequencyBytesChanged(image, stored, band);
    if (result.isRefused())
        FUZZ_CHECK(!result.warning.empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int band = input.ConsumeBool() ? input.ConsumeIntegralInRange(0, 5) : input.ConsumeIntegral<int>();
    const std::int32_t f = anyFrequency(input);
    const float spacing = anySpacing(input);
    const std::uint8_t multiplier = input.ConsumeIntegral<std::uint8_t>();
    const int entry = input.ConsumeIntegralInRange(-2, 4);
    const std::string text = input.ConsumeRandomLengthString(16);
    EepromImage image;
    const auto bytes = input.ConsumeBytes<Byte>(EepromImage::kSize);
    std::copy(bytes.begin(), bytes.end(), image.bytes().begin());

    checkEncode(band, f, spacing, multiplier, image);
    checkCheck(band, f, spacing, multiplier, entry);
    checkText(band, text, spacing, multiplier, entry, image);
    return 0;
}
