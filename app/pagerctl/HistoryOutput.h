#pragma once

#include "history/HistoryRecord.h"

#include <string>
#include <vector>

namespace pager::ctl {

// The records as a JSON array of objects: id, time, program, command,
// outcome, message, port, serial, model, capcodes (four integers), frequency,
// images (the kinds kept).
std::string historyJson(const std::vector<HistoryRecord>& records);

} // namespace pager::ctl
