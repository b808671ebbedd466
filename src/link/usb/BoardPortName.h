#pragma once

#include <optional>
#include <string>

namespace pager {

// The board port (BoardPort) an entry of the port list stands for, or none
// when the entry can never be probed or matched.
// - A device path (a name containing "/", as every Linux entry is) is the board
//   port itself.
// - A Windows-style name counts by its COM number: the text from its fourth
//   character on must be a whole number ("COM12" is COM number 12, written
//   "COM12"; "COM012" is the same port). "CNCA0" or "COM" has none.
std::optional<std::string> BoardPortOf(const std::string& portName);

} // namespace pager
