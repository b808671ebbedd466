#pragma once

namespace pager::testing {

// The administrator's access code that the committed settings file holds.
// It appears in the tests only: the program keeps nothing but its hash.
inline constexpr char kShippedAccessCode[] = "HVQ38";

} // namespace pager::testing
