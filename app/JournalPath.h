#pragma once

#include <string>

namespace pager {

// Where the pager history lives: <data home>/pager-programmer/journal.sqlite,
// the data home being $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share. Empty when neither is known.
std::string journalPathFor(const char* xdgDataHome, const char* home);

// The same for this process's environment.
std::string defaultJournalPath();

} // namespace pager
