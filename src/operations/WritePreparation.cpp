/*
 * Prepares an image for writing: bytes 62 and 63 are cleared, the serial-number area is settled
 * from what the pager holds, and bytes 110 and 111 are cleared. AsWritten runs these three steps
 * in that order on a copy, leaving the caller's image untouched.
 */
#include "operations/WritePreparation.h"

#include "codecs/Identity.h"

#include <string_view>

namespace pager {

void ClearWriteStartBytes(EepromImage& image)
{
    image.setCell(62, 0);
    image.setCell(63, 0);
}

void ClearCheckBytePair(EepromImage& image)
{
    image.setCell(111, 0);
    image.setCell(110, 0);
}

bool KeepOrStampSerialArea(EepromImage& image, const EepromImage& pager)
{
    // A valid pager area is copied whole, from kSerialAddress through kSerialCheckLowAddress.
    if (serialAreaValid(pager)) {
        for (int addr = kSerialAddress; addr <= kSerialCheckLowAddress; ++addr)
            image.setCell(addr, pager.cell(addr));
        return true;
    }
    const std::string_view blank = kBlankSerial;
    // Ties the blank text's length, without its terminator, to kSerialLength.
    static_assert(sizeof kBlankSerial - 1 == kSerialLength);
    for (int i = 0; i < kSerialLength; ++i)
        image.setCell(kSerialAddress + i, static_cast<unsigned char>(blank[static_cast<std::size_t>(i)]));
    // Only the serial bytes come from the blank text; the check bytes are computed from them.
    stampSerialChecksum(image);
    return false;
}

void SealImageSerialArea(EepromImage& image) { stampSerialChecksum(image); }

EepromImage AsWritten(const EepromImage& image, const EepromImage& pager)
{
    EepromImage written = image;
    ClearWriteStartBytes(written);
    KeepOrStampSerialArea(written, pager);
    ClearCheckBytePair(written);
    return written;
}

} // namespace pager
