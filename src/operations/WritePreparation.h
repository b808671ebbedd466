#pragma once

#include "core/EepromImage.h"

namespace pager {

// What a write does to the image before it sends it. Nothing here depends on
// the kind of board: the rules are the pager's.

// The serial number a pager without a valid serial-number area receives.
inline constexpr char kBlankSerial[] = "Zelk0000000 ";

// Bytes 62 and 63: set to 0 at the start of every write.
void ClearWriteStartBytes(EepromImage& image);

// Bytes 110 and 111, the check-byte pair: set to 0 once the serial-number
// area is settled.
void ClearCheckBytePair(EepromImage& image);

// The serial-number area of a write that keeps the pager's own. `pager` holds
// at 120 to 133 what was read from the pager. When its check bytes match its
// serial number, those 14 bytes are copied into the image and the result is
// true. Otherwise the image gets kBlankSerial with its check bytes, and the
// result is false.
bool KeepOrStampSerialArea(EepromImage& image, const EepromImage& pager);

// The image as a write that keeps the pager's serial number would leave the
// pager holding, for a pager that holds `pager` now: 62, 63, 110 and 111
// cleared and the serial-number area settled (KeepOrStampSerialArea).
EepromImage AsWritten(const EepromImage& image, const EepromImage& pager);

// The serial-number area of a write with a new serial number: the image's own
// bytes 120 to 131 with freshly computed check bytes.
void SealImageSerialArea(EepromImage& image);

} // namespace pager
