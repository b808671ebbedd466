#pragma once

#include "core/ImageDocument.h"
#include "core/UserPrompts.h"
#include "operations/FieldAssignment.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pager {

// One pager of a production list: the values its row gives. Rows are counted
// from 1, the first line after the header; comment lines do not count.
struct ListRow {
    int number = 0;
    int line = 0;                           // its line in the file, for messages
    std::optional<std::uint32_t> capcode1;  // "capcode1" column; none when the column is absent
    std::optional<std::uint32_t> capcode2;  // "capcode2"
    std::optional<std::string> serial;      // "serial": always 12 characters (an 11-character one gets a space)
    std::vector<Assignment> settings;       // every other column, as `pagerctl set` takes it
};

// A production list: which capcodes, serial numbers and settings go into
// which pager. A CSV file (a header line, comma separated, quoted fields,
// UTF-8, lines starting with "#" ignored).
struct ProductionList {
    std::string name;             // the file's name without its folder ("batch7.csv")
    std::string hash;             // of the file's bytes: 16 lower-case hexadecimal digits
    std::vector<std::string> columns;
    std::vector<ListRow> rows;    // at least one
    bool hasSerials() const;
    // The row with this number (1..rows.size()), or with this serial number.
    const ListRow* row(int number) const;
    const ListRow* rowWithSerial(std::string_view serial) const;
};

// A list read and checked, or why it was refused: "batch7.csv: row 3, column
// capcode1: ..." naming the row and the column where one is at fault.
struct ListReading {
    std::optional<ProductionList> list;
    std::string error;
};

// Reads and checks the whole list before anything is written: an unknown
// column, a value its editor refuses (each row's settings are applied to a
// copy of `base`, with the editors' checks), a duplicate capcode or serial
// number within the list, and a list without rows are refused.
ListReading readProductionList(const std::string& path, const ImageDocument& base);
// The same for text already read; `name` is the list's name in messages.
ListReading parseProductionList(std::string_view text, const std::string& name, const ImageDocument& base);

// The image a list is checked against when no table file is at hand (a
// report of its rows): the built-in image in the start band.
ImageDocument builtInListBase();

// The hash a list (and its history records) is known by.
std::string listHash(std::string_view bytes);

// Puts a row's values into `document`: its settings as `pagerctl set` does,
// its capcodes as the write series stores a raised capcode, and its serial
// number into the serial-number area as a keyed-in one. The reason when a
// value is refused (nothing is changed then).
std::optional<std::string> applyListRow(ImageDocument& document, const ListRow& row, UserPrompts& user);

// "row 3: 1st capcode 1234567, 2nd capcode 1234568, serial PGR000000003, frequency=153000000"
std::string listRowText(const ListRow& row);

} // namespace pager
