#pragma once

namespace pager {

// The name of the program's own folders in the user's config and data
// folders, and of its shared files when installed; both builds share them.
inline constexpr char kProgramName[] = "pager-programmer";

} // namespace pager
