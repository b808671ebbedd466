#pragma once

#include "history/HistoryRecord.h"
#include "operations/ListSeries.h"

#include <string>
#include <vector>

namespace pager::ctl {

// The records as a JSON array of objects: id, time, program, command,
// outcome, message, port, serial, model, capcodes (four integers), frequency,
// images (the kinds kept), and list, listHash and row for a pager of a
// production list (null otherwise).
std::string historyJson(const std::vector<HistoryRecord>& records);

// Each row of a production list as a JSON array of objects: row, capcode1,
// capcode2, serial (as the list gives them; null where it has none), state
// ("written", "failed", "not done"), attempts, and of its record time,
// outcome, serialWritten and port (null before any attempt).
std::string listProgressJson(const std::vector<ListRowState>& rows);

} // namespace pager::ctl
