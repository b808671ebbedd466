#pragma once

#include "app/CommandLine.h"
#include "app/Programmer.h"

namespace pager {

class FirstPaintReport;

// The main() of a window program: answers --help and --version without a
// display, builds the application, the programmer with `options`, and runs
// it until the window closes. `firstPaint` was started first thing in main.
int runWindowProgram(int argc, char** argv, const ProgramIdentity& identity, ProgrammerOptions options,
                     FirstPaintReport& firstPaint, bool reportFirstPaint);

} // namespace pager
