#pragma once

#include "operations/ListSeries.h"
#include "operations/PagerJournal.h"
#include "pagerctl/BoardSession.h"
#include "pagerctl/ConsoleOutput.h"
#include "pagerctl/ExitCode.h"

#include <istream>

namespace pager::ctl {

// pagerctl write FILE --list L.csv: one pager per row of the list, each as
// one write of FILE's image with the row's values. Before each pager it waits
// for Enter (unless `wait` is false); a line holding a serial number (a
// scanner types it and Enter) writes the row with that serial instead. A
// failed pager keeps its row for the next one; without waiting a failure ends
// the run. It ends when every row is done or the input ends, with a summary:
// "list: written 3, failed attempts 1, rows left 0". The exit status is that
// of the last pager written.
ExitCode writeFromList(BoardSession& board, ListSeries& series, ConsoleOutput& output, bool wait,
                       std::istream& input);

} // namespace pager::ctl
