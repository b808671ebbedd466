#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pager {

// How a value given as text (by `pagerctl set`) is read against a setting's
// list or check box, the same way for every setting.

// The text in lower case without the spaces around it.
std::string lowerTrimmed(std::string_view text);

// The position of the entry whose text is `value`, case and surrounding
// spaces aside; -1 when none is.
int entryIndexOf(const std::vector<std::string>& entries, std::string_view value);

// "on", "1", "yes", "true" and "off", "0", "no", "false", in any case.
std::optional<bool> readSwitch(std::string_view value);

// "Capcode #1: Vibrate Then Beep" -> "capcode-1-vibrate-then-beep".
std::string keyOfName(std::string_view name);

} // namespace pager
