#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pager {

// One record of a CSV text: its fields as written (quotes taken off, "" made
// one quote) and the line it starts on, counted from 1.
struct CsvRecord {
    int line = 0;
    std::vector<std::string> fields;
};

// The records of a CSV text, or why it cannot be read as one.
struct CsvReading {
    std::vector<CsvRecord> records;
    int errorLine = 0;  // the line of the fault; 0 when there is none
    std::string error;  // "the quote opened here is never closed"
    bool ok() const { return error.empty(); }
};

// Reads comma-separated records (RFC 4180): a field may be quoted, and then
// holds commas, line breaks and quotes written twice; lines end in CR LF or
// LF. A UTF-8 byte-order mark at the start is skipped, and lines that start
// with "#" (outside a quoted field) or hold nothing but spaces are no records.
CsvReading readCsvRecords(std::string_view text);

} // namespace pager
