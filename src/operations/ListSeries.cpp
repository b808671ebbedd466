#include "operations/ListSeries.h"

#include "history/HistoryText.h"
#include "operations/KeyedSerial.h"

#include <algorithm>

namespace pager {

ListSeries::ListSeries(ProductionList list, const std::vector<int>& rowsWrittenBefore, bool restart)
    : m_list(std::move(list))
{
    if (restart)
        return;
    for (const int row : rowsWrittenBefore)
        if (m_list.row(row))
            m_done.insert(row);
    m_doneBefore = static_cast<int>(m_done.size());
}

const ListRow* ListSeries::next() const
{
    for (const ListRow& row : m_list.rows)
        if (!m_done.contains(row.number))
            return &row;
    return nullptr;
}

ListSeries::Scan ListSeries::rowForSerial(std::string_view serial) const
{
    const std::string shown = shownSerial(serial);
    const ListRow* row = m_list.rowWithSerial(serial);
    if (!row)
        return {nullptr, "Serial number " + shown + " is not in " + m_list.name};
    if (m_done.contains(row->number))
        return {nullptr, "Serial number " + shown + " of " + m_list.name + " row " + std::to_string(row->number)
                             + " is already written"};
    return {row, {}};
}

void ListSeries::recordOutcome(int row, bool written)
{
    if (written) {
        m_done.insert(row);
        ++m_writtenNow;
    } else {
        ++m_failedNow;
    }
}

std::string ListSeries::startText() const
{
    std::string text = m_list.name + ": " + std::to_string(rowsDone()) + " of " + std::to_string(m_list.rows.size())
        + " rows done";
    if (const ListRow* row = next())
        text += rowsDone() == 0 ? ", starting at row " + std::to_string(row->number)
                                : ", continuing at row " + std::to_string(row->number);
    return text;
}

std::string ListSeries::tallyText() const
{
    return "Written: " + std::to_string(m_writtenNow) + "   Failed: " + std::to_string(m_failedNow)
        + "   Left: " + std::to_string(rowsLeft());
}

void ListSeries::nameIn(HistoryRecord& record, int row) const
{
    record.listName = m_list.name;
    record.listHash = m_list.hash;
    record.listRow = row;
}

std::vector<ListRowState> listProgress(const ProductionList& list, const std::vector<HistoryRecord>& records)
{
    std::vector<ListRowState> states;
    states.reserve(list.rows.size());
    for (const ListRow& row : list.rows)
        states.push_back({&row, 0, false, std::nullopt});
    // Oldest first, so that the latest attempt is the one that stays.
    std::vector<const HistoryRecord*> ordered;
    for (const HistoryRecord& record : records)
        if (record.listHash == list.hash && record.command == HistoryCommand::Write && record.listRow)
            ordered.push_back(&record);
    std::sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
    for (const HistoryRecord* record : ordered) {
        const int number = *record->listRow;
        if (number < 1 || number > static_cast<int>(states.size()))
            continue;
        ListRowState& state = states[static_cast<std::size_t>(number - 1)];
        ++state.attempts;
        if (state.written)
            continue; // the verified pager stays the row's record
        state.last = *record;
        state.written = record->outcome == HistoryOutcome::Ok;
    }
    return states;
}

std::string listRowStateName(const ListRowState& state)
{
    return state.written ? "written" : state.attempts > 0 ? "failed" : "not done";
}

namespace {

std::string optionalNumber(const std::optional<std::uint32_t>& value)
{
    return value ? std::to_string(*value) : std::string();
}

} // namespace

std::string listProgressCsv(const std::vector<ListRowState>& rows)
{
    std::string csv = "row,capcode1,capcode2,serial,state,attempts,time,outcome,serial written,port\r\n";
    for (const ListRowState& state : rows) {
        const ListRow& row = *state.row;
        csv += std::to_string(row.number) + "," + optionalNumber(row.capcode1) + "," + optionalNumber(row.capcode2)
            + "," + csvField(row.serial.value_or("")) + "," + listRowStateName(state) + "," + std::to_string(state.attempts);
        if (state.last)
            csv += "," + csvField(state.last->time) + "," + std::string(historyName(state.last->outcome)) + ","
                + csvField(state.last->serial) + "," + csvField(state.last->port);
        else
            csv += ",,,,";
        csv += "\r\n";
    }
    return csv;
}

std::string listProgressText(const std::vector<ListRowState>& rows)
{
    std::string text;
    for (const ListRowState& state : rows) {
        text += listRowText(*state.row) + ": " + listRowStateName(state);
        if (state.last)
            text += " (" + state.last->time + ", serial " + state.last->serial + ", " + state.last->port + ")";
        text += "\n";
    }
    return text;
}

} // namespace pager
