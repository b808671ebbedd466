#pragma once

#include "core/EepromImage.h"

namespace pager {

// The built-in image the program starts from when no table file is loaded:
// capcode 1 = 1234567 enabled, password 5183, model "TQM07V5.09", stamp
// "Zelk0000000" and ten empty phrases.
EepromImage DefaultImage();

} // namespace pager
