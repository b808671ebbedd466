#pragma once

#include <string>

namespace pager {

// The folder that holds "default.tbl" (and where the file dialogs start):
// the program's own folder when the user may write in it (a build tree, a
// portable copy), otherwise the user's data folder
// <data home>/pager-programmer, created when it is missing, so that an
// installed program can save its start-up table too.
std::string tableFolderFor(const std::string& programFolder);

} // namespace pager
