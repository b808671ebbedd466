#pragma once

#include "core/LinkKind.h"

#include <QStringList>

#include <optional>
#include <ostream>
#include <string>

namespace pager {

// What a window program says about itself on its command line.
struct ProgramIdentity {
    std::string name;    // "pager-programmer"
    std::string version; // "5.13"
    LinkKind linkKind;
};

// Whether Qt has taken its own options (-platform, -style, ...) out of the
// arguments yet: before the application object exists it has not, and such
// options are let through unread.
enum class QtOptions { StillPresent, Removed };

// The arguments as main() received them, program name first.
QStringList argumentsOf(int argc, char** argv);

// Answers the command line of a window program, which takes no arguments but
// --version (-v) and --help (-h). Returns the exit code when the program has
// answered and must end: 0 after the version or help text on `out`, 2 after a
// message on `err` for an unknown option or any other argument (only once Qt
// has removed its own). Returns nothing when the window is to open.
std::optional<int> answerCommandLine(const QStringList& arguments, const ProgramIdentity& program, QtOptions qt,
                                     std::ostream& out, std::ostream& err);

} // namespace pager
