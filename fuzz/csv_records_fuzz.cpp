// The CSV reader of production lists (files/CsvRecords) over any text.
//
// Properties checked (besides no crash and no undefined behaviour):
// - A text that reads gives records on lines from 1 up, in order, never past
//   the text's last line; one that does not names a line within the text.
// - Writing the records back with every field quoted (a quote written twice)
//   and reading that again gives the same fields: no field is lost, split or
//   changed on the way.
#include "FuzzCheck.h"
#include "files/CsvRecords.h"

#include <algorithm>
#include <string>

using namespace pager;

namespace {

std::string quoted(const std::string& field)
{
    std::string text = "\"";
    for (const char c : field) {
        if (c == '"')
            text += '"';
        text += c;
    }
    return text + "\"";
}

int lineCount(std::string_view text)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CsvReading reading = readCsvRecords(text);
    const int lines = lineCount(text);
    if (!reading.ok()) {
        FUZZ_CHECK(reading.errorLine >= 1 && reading.errorLine <= lines);
        return 0;
    }
    int previous = 0;
    std::string written;
    for (const CsvRecord& record : reading.records) {
        FUZZ_CHECK(record.line > previous && record.line <= lines);
        previous = record.line;
        FUZZ_CHECK(!record.fields.empty());
        for (std::size_t i = 0; i < record.fields.size(); ++i)
            written += (i ? "," : "") + quoted(record.fields[i]);
        written += "\r\n";
    }
    const CsvReading again = readCsvRecords(written);
    FUZZ_CHECK(again.ok());
    // Every field is quoted now, so no record can read as a comment or a blank line.
    std::vector<std::vector<std::string>> expected;
    for (const CsvRecord& record : reading.records)
        expected.push_back(record.fields);
    std::vector<std::vector<std::string>> got;
    for (const CsvRecord& record : again.records)
        got.push_back(record.fields);
    FUZZ_CHECK(got == expected);
    return 0;
}
