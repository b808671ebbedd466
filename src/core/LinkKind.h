#pragma once

#include <string_view>

namespace pager {

// Which programming board a build drives; fixed when the program is built.
enum class LinkKind { Usb, Lpt };

inline constexpr std::string_view linkKindName(LinkKind kind) { return kind == LinkKind::Usb ? "USB" : "LPT"; }

} // namespace pager
