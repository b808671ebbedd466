/*
 * Reads a production list and checks all of it before returning: the header is turned into columns
 * once, every record's field count is checked against it, then each row's cells are parsed,
 * checked against earlier rows for repeated capcodes and serial numbers, and applied to a fresh
 * copy of the base document with prompts that answer nobody. The first fault ends the reading with
 * a message naming the list, and the row and column where there is one. applyListRow, which does
 * the trial here, is also the public way to put a row into a document.
 */
#include "operations/ProductionList.h"

#include "codecs/Identity.h"
#include "codecs/NumberText.h"
#include "core/BandPreset.h"
#include "core/DefaultImage.h"
#include "files/CsvRecords.h"
#include "files/ReadFile.h"
#include "operations/KeyedSerial.h"
#include "operations/SettingText.h"
#include "operations/SettingsTable.h"

#include <cstdio>
#include <unordered_map>
#include <unordered_set>

namespace pager {

namespace {

// Header names are compared after lowerTrimmed, so these lower-case forms match a header cell in
// any case and with surrounding spaces.
constexpr std::string_view kCapcode1Column = "capcode1";
constexpr std::string_view kCapcode2Column = "capcode2";
constexpr std::string_view kSerialColumn = "serial";
// These two keys are applied before every other setting of a row (see applyListRow).
constexpr std::string_view kBandKey = "band";
constexpr std::string_view kSpacingKey = "spacing";
// A list larger than this is not read (100,000 rows take a few megabytes).
constexpr std::size_t kListSizeLimit = 256u * 1024u * 1024u;

// While a list is checked nobody is asked anything: a question is answered
// No (or Cancel); a refused value's message comes back from its setting.
class QuietUser final : public UserPrompts {
public:
    void warning(const std::string&) override {}
    void information(const std::string&) override {}
    // Every confirmation is refused, so no check goes ahead on an answer nobody gave.
    bool okCancel(const std::string&) override { return false; }
    bool yesNo(const std::string&) override { return false; }
    Answer yesNoCancel(const std::string&) override { return Answer::Cancel; }
};

// What a column holds, found once from its name.
struct Column {
    // The kind defaults to Setting; `setting` is non-null only for that kind.
    enum class Kind { Capcode1, Capcode2, Serial, Setting } kind = Kind::Setting;
    std::string name;
    const Setting* setting = nullptr;
};

// The columns of a header, or the message naming the one at fault.
std::optional<std::string> readHeader(const std::vector<std::string>& fields, const std::string& name,
                                      std::vector<Column>& columns)
{
    // Holds the lowered, trimmed names, so "Serial" and " serial " count as the same column given
    // twice.
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        Column column;
        column.name = lowerTrimmed(fields[i]);
        // Columns are numbered from 1 here, e.g. an empty third header cell gives "column 3".
        if (column.name.empty())
            return name + ": column " + std::to_string(i + 1) + ": the header gives this column no name";
        if (!seen.insert(column.name).second)
            return name + ": column " + column.name + ": the header names this column twice";
        if (column.name == kCapcode1Column)
            column.kind = Column::Kind::Capcode1;
        else if (column.name == kCapcode2Column)
            column.kind = Column::Kind::Capcode2;
        else if (column.name == kSerialColumn)
            column.kind = Column::Kind::Serial;
        else if (!(column.setting = findSetting(column.name)))
            return name + ": column " + column.name
                   + ": unknown column: neither capcode1, capcode2, serial nor a setting of \"pagerctl set\"";
        columns.push_back(std::move(column));
    }
    return std::nullopt;
}

// The row of a record, its cells read as their columns take them; the
// message naming the cell at fault otherwise. Settings are only kept here;
// applying them checks them.
std::optional<std::string> readRow(const CsvRecord& record, const std::vector<Column>& columns, ListRow& row)
{
    // Indexing by column is only in range because parseProductionList has already made sure every
    // record has exactly as many fields as the header.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& column = columns[i];
        const std::string& cell = record.fields[i];
        switch (column.kind) {
        case Column::Kind::Capcode1:
        case Column::Kind::Capcode2: {
            // When a capcode column is present, every row must give it a value.
            if (trimSpaces(cell).empty())
                return column.name + ": " + column.name + " needs a value";
            const CapcodeReading capcode = readWholeCapcode(cell);
            if (!capcode.value)
                return column.name + ": " + capcode.message + " (not \"" + cell + "\")";
            (column.kind == Column::Kind::Capcode1 ? row.capcode1 : row.capcode2) = capcode.value;
            break;
        }
        case Column::Kind::Serial:
            // An empty result means the cell was refused; a valid one is kept in its 12-character
            // form.
            row.serial = keyedSerialNumber(cell);
            if (!row.serial)
                return column.name + ": a serial number is 11 or 12 printable ASCII characters, not \"" + cell
                       + "\"";
            break;
        case Column::Kind::Setting:
            // Kept as text in column order; the values are checked only when applyListRow applies
            // them.
            row.settings.push_back({column.name, cell});
            break;
        }
    }
    return std::nullopt;
}

// Remembers the capcodes and serial numbers met so far, to refuse a second one.
class DuplicateCheck {
public:
    // The message for a value already met; nothing for a new one.
    std::optional<std::string> capcode(std::uint32_t value, int row, std::string_view column)
    {
        // try_emplace adds only a new value; for one already met, `it` points at its first place.
        // Both capcode columns share one map, so capcode1 of row 2 equal to capcode2 of row 5, or
        // the two capcodes of one row being equal, are refused too.
        const auto [it, added] = m_capcodes.try_emplace(value, Place{row, std::string(column)});
        if (added)
            return std::nullopt;
        return std::string(column) + ": capcode " + std::to_string(value) + " is already in "
               + placeText(it->second);
    }
    std::optional<std::string> serial(const std::string& value, int row)
    {
        // Serial numbers are compared in their stored 12-character form.
        const auto [it, added] = m_serials.try_emplace(value, row);
        if (added)
            return std::nullopt;
        return std::string(kSerialColumn) + ": serial number \"" + value + "\" is already in row "
               + std::to_string(it->second);
    }

private:
    struct Place {
        int row;
        std::string column;
    };
    static std::string placeText(const Place& place)
    {
        return "row " + std::to_string(place.row) + ", column " + place.column;
    }
    std::unordered_map<std::uint32_t, Place> m_capcodes;
    std::unordered_map<std::string, int> m_serials;
};

std::optional<std::string> checkDuplicates(const ListRow& row, DuplicateCheck& check)
{
    // Checked in the order capcode1, capcode2, serial; only the first repeat is reported.
    if (row.capcode1)
        if (auto message = check.capcode(*row.capcode1, row.number, kCapcode1Column))
            return message;
    if (row.capcode2)
        if (auto message = check.capcode(*row.capcode2, row.number, kCapcode2Column))
            return message;
    if (row.serial)
        if (auto message = check.serial(*row.serial, row.number))
            return message;
    return std::nullopt;
}

} // namespace

bool ProductionList::hasSerials() const
{
    // The first row is enough: a serial column, when present, gives every row a serial number. An
    // empty list has none.
    return !rows.empty() && rows.front().serial.has_value();
}

const ListRow* ProductionList::row(int number) const
{
    // Numbers start at 1, so number 3 is rows[2]; 0, negatives and numbers past the end give
    // nullptr.
    if (number < 1 || static_cast<std::size_t>(number) > rows.size())
        return nullptr;
    return &rows[static_cast<std::size_t>(number - 1)];
}

const ListRow* ProductionList::rowWithSerial(std::string_view serial) const
{
    // As a list keeps it: an 11-character one gets the trailing space.
    const std::string wanted = keyedSerialNumber(serial).value_or(std::string(serial));
    // The first match is returned; the parse refuses repeated serial numbers.
    for (const ListRow& candidate : rows)
        if (candidate.serial && *candidate.serial == wanted)
            return &candidate;
    return nullptr;
}

ListReading parseProductionList(std::string_view text, const std::string& name, const ImageDocument& base)
{
    ListReading reading;
    const CsvReading csv = readCsvRecords(text);
    if (!csv.ok()) {
        reading.error = name + ": line " + std::to_string(csv.errorLine) + ": " + csv.error;
        return reading;
    }
    // Record 0 is the header, so fewer than two records means the list has no data row.
    if (csv.records.size() < 2) {
        reading.error = name + ": the list has no rows";
        return reading;
    }

    std::vector<Column> columns;
    if (auto message = readHeader(csv.records.front().fields, name, columns)) {
        reading.error = *message;
        return reading;
    }

    // The text's own faults first, before any value is looked at.
    for (const CsvRecord& record : csv.records)
        if (record.fields.size() != columns.size()) {
            reading.error = name + ": line " + std::to_string(record.line) + ": the row has "
                            + std::to_string(record.fields.size()) + " fields, the header "
                            + std::to_string(columns.size());
            return reading;
        }

    ProductionList list;
    list.name = name;
    // The hash is taken over the whole text as read.
    list.hash = listHash(text);
    for (const Column& column : columns)
        list.columns.push_back(column.name);
    // One row for each record but the header.
    list.rows.reserve(csv.records.size() - 1);

    DuplicateCheck duplicates;
    QuietUser quiet;
    // Copied here and again before each row, so no row's settings leak into the check of the next.
    ImageDocument scratch = base;
    for (std::size_t i = 1; i < csv.records.size(); ++i) {
        const CsvRecord& record = csv.records[i];
        ListRow row;
        // The record index is the row number: the header is index 0, so the first data row is 1.
        row.number = static_cast<int>(i);
        row.line = record.line;
        auto fault = readRow(record, columns, row);
        if (!fault)
            fault = checkDuplicates(row, duplicates);
        if (!fault) {
            // Each row is checked on its own copy of the image the list starts from.
            scratch = base;
            fault = applyListRow(scratch, row, quiet);
        }
        if (fault) {
            // Each fault begins with its column's name, giving "batch7.csv: row 3, column
            // capcode1: ...".
            reading.error = name + ": row " + std::to_string(row.number) + ", column " + *fault;
            return reading;
        }
        list.rows.push_back(std::move(row));
    }
    reading.list = std::move(list);
    return reading;
}

ListReading readProductionList(const std::string& path, const ImageDocument& base)
{
    // At most kListSizeLimit bytes are read.
    const FileRead read = readFileStart(path, kListSizeLimit);
    if (!read.ok())
        return {std::nullopt, path + ": " + read.failure->reason};
    // A file of exactly the limit cannot be told from a longer one cut short, so it is refused
    // too.
    if (read.bytes.size() == kListSizeLimit)
        return {std::nullopt, path + ": the file is too large for a list"};
    // Only '/' is taken as a folder separator.
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A view over the bytes just read, valid while `read` lives, which covers the parse.
    const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    return parseProductionList(text, name, base);
}

ImageDocument builtInListBase()
{
    ImageDocument base;
    base.image = DefaultImage();
    base.band = kStartBand;
    return base;
}

std::string listHash(std::string_view bytes)
{
    // 64-bit FNV-1a.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    // 16 hexadecimal digits and the terminator; "%016llx" zero-pads, so the hash is always 16
    // digits.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::optional<std::string> applyListRow(ImageDocument& document, const ListRow& row, UserPrompts& user)
{
    // All changes go to a copy, and `document` is replaced only at the end, so a refused value
    // leaves it untouched.
    ImageDocument changed = document;
    // The band first, then its channel spacing, then the rest, as they are
    // chosen in the window: choosing a band sets its default frequency and a
    // spacing checks the frequency, so a frequency given before either in
    // the row would otherwise be lost or refused.
    std::vector<const Assignment*> ordered;
    ordered.reserve(row.settings.size());
    // The header refuses repeated columns, so this puts at most one band and one spacing first,
    // the rest following in column order.
    for (const std::string_view first : {kBandKey, kSpacingKey})
        for (const Assignment& assignment : row.settings)
            if (assignment.key == first)
                ordered.push_back(&assignment);
    for (const Assignment& assignment : row.settings)
        if (assignment.key != kBandKey && assignment.key != kSpacingKey)
            ordered.push_back(&assignment);

    for (const Assignment* given : ordered) {
        const Assignment& assignment = *given;
        const Setting* setting = findSetting(assignment.key);
        if (!setting)
            return assignment.key + ": no setting is called \"" + assignment.key + "\"";
        // Judged on the state changed so far, so a band or spacing given earlier in the row can
        // make a later setting read-only.
        if (setting->readOnly({changed.image, changed.band, changed.pllMultiplier})) {
            // Its editor's own words say why it cannot be given a value.
            ImageDocument untouched = changed;
            const SettingResult why = setting->store(untouched, assignment.value, user);
            return assignment.key + ": " + assignment.key + " is read-only"
                   + (why.message.empty() ? std::string() : ": " + why.message);
        }
        const AssignmentResult result = assignField(changed, assignment, user);
        if (!result.accepted)
            return assignment.key + ": " + result.message;
    }
    // Capcodes go in after the settings, into capcode slots 0 and 1.
    if (row.capcode1 && !setCapcodeValue(changed.image, 0, *row.capcode1))
        return std::string(kCapcode1Column) + ": " + kCapcodeOutOfRange;
    if (row.capcode2 && !setCapcodeValue(changed.image, 1, *row.capcode2))
        return std::string(kCapcode2Column) + ": " + kCapcodeOutOfRange;
    if (row.serial)
        putKeyedSerial(changed.image, *row.serial); // 12 characters, as readRow keeps it
    document = std::move(changed);
    return std::nullopt;
}

std::string listRowText(const ListRow& row)
{
    std::string text = "row " + std::to_string(row.number) + ":";
    // The first part follows the colon after a space, every later one after ", ".
    std::string separator = " ";
    const auto add = [&](const std::string& part) {
        text += separator + part;
        separator = ", ";
    };
    if (row.capcode1)
        add("1st capcode " + std::to_string(*row.capcode1));
    if (row.capcode2)
        add("2nd capcode " + std::to_string(*row.capcode2));
    if (row.serial)
        add("serial " + shownSerial(*row.serial));
    for (const Assignment& assignment : row.settings)
        add(assignment.key + "=" + assignment.value);
    return text;
}

} // namespace pager
