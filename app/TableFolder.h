#pragma once

#include <optional>
#include <string>

namespace pager {

// The build folder the programs were built in (from the build), so that a
// program can tell that it runs from its build tree.
extern const char* const kBuildTree;

// True when `programFolder` lies inside `buildTree` (both made absolute,
// links resolved where they exist).
bool runsFromBuildTree(const std::string& programFolder, const std::string& buildTree);

// The folder that holds "default.tbl" (and where the file dialogs start):
// beside the program only when it runs from its build tree; otherwise the
// user's data folder, <XDG_DATA_HOME or ~/.local/share>/pager-programmer,
// created when it is missing. An installed program never keeps a data file
// in its bin/ folder.
std::string tableFolderFor(const std::string& programFolder, const std::string& buildTree = kBuildTree);

// An older install kept "default.tbl" beside the program. When such a file
// is there and `tableFolder` has none, it is opened once and saved into
// `tableFolder` (the file beside the program is left as it was). Returns the
// note that tells the user so; nothing when there was nothing to move or it
// could not be moved (the reason is in the note then too).
std::optional<std::string> adoptOldDefaultTable(const std::string& programFolder, const std::string& tableFolder);

} // namespace pager
