#pragma once

#include "codecs/Identity.h"
#include "core/DefaultImage.h"
#include "core/PagerModel.h"

#include <string_view>

namespace pager::testing {

// A pager's memory for the commands' tests: the default image naming
// `model`, with the serial number "PGR000004711" and its check bytes, and a
// byte at address 0 that the image to write does not have.
inline EepromImage::Bytes pagerMemory(std::string_view model = "TQM07")
{
    EepromImage memory = DefaultImage();
    for (std::size_t i = 0; i < model.size(); ++i)
        memory.setCell(static_cast<int>(kModelIdAddress + i), static_cast<Byte>(model[i]));
    const std::string_view serial = "PGR000004711";
    for (int i = 0; i < kSerialLength; ++i)
        memory.setCell(kSerialAddress + i, static_cast<Byte>(serial[static_cast<std::size_t>(i)]));
    stampSerialChecksum(memory);
    memory.setCell(0, 0x42);
    return memory.bytes();
}

} // namespace pager::testing
