#pragma once

#include "core/EepromImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace pager::testing {

// Succeeds when every cell for which `mayChange` is false holds the same byte
// in `after` as in `before`; otherwise names the first cell that moved.
inline ::testing::AssertionResult onlyCellsChanged(const EepromImage& before, const EepromImage& after,
                                                   const std::function<bool(int)>& mayChange)
{
    for (int addr = 0; addr < EepromImage::kSize; ++addr) {
        if (!mayChange(addr) && after.cell(addr) != before.cell(addr)) {
            std::ostringstream why;
            why << "address " << addr << " changed from " << int(before.cell(addr)) << " to "
                << int(after.cell(addr));
            return ::testing::AssertionFailure() << why.str();
        }
    }
    return ::testing::AssertionSuccess();
}

// Addresses first..last (inclusive) may change.
inline std::function<bool(int)> cellsFrom(int first, int last)
{
    return [first, last](int addr) { return addr >= first && addr <= last; };
}

} // namespace pager::testing
