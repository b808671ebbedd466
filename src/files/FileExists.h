#pragma once

#include <string>

namespace pager {

// True when something exists at `path` (a symbolic link counts by what it
// points to). The table-file commands ask before they read or replace a file;
// any error while looking counts as "not there".
bool fileExists(const std::string& path);

} // namespace pager
