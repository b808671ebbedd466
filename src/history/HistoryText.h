#pragma once

#include "history/HistoryRecord.h"

#include <string>
#include <vector>

namespace pager {

// A CSV field (RFC 4180): quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text);

// The kinds kept, joined by `separator`: "before,written,read".
std::string historyImagesText(const std::vector<HistoryImage>& kinds, const std::string& separator = ",");

// The records as CSV (RFC 4180): a header line, then one line per record with
// id, time, program, command, outcome, message, port, serial, model, the four
// capcodes, frequency, the image kinds, and the production list and row.
// Lines end in CRLF.
std::string historyCsv(const std::vector<HistoryRecord>& records);

// One record on one line for people:
// "12  2026-12-13T08:37:10.123Z  pagerctl write ok  serial 12345678901  capcodes 1234567 0 0 0
//  frequency 153.000  images before,written,read  "Verify Success!""
std::string historyLine(const HistoryRecord& record);

} // namespace pager
