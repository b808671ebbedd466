#pragma once

namespace pager {

// Which programming board a build drives; fixed when the program is built.
enum class LinkKind { Usb, Lpt };

} // namespace pager
