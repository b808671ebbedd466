#pragma once

#include "history/HistoryRecord.h"
#include "operations/ProductionList.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pager {

// A write series from a production list: which row the next pager gets and
// how the rows went. A row is done once a pager written with its values
// verified; a failed write or verify leaves it for the next pager, so that
// no row's values are skipped. Rows verified in an earlier run (the history
// knows them) count as done unless the series starts again from the first row.
class ListSeries {
public:
    ListSeries(ProductionList list, const std::vector<int>& rowsWrittenBefore, bool restart);

    const ProductionList& list() const { return m_list; }
    // The first row not done; none when every row is.
    const ListRow* next() const;
    bool finished() const { return next() == nullptr; }

    // The row a scanned serial number selects, or why it is refused
    // ("Serial number X is not in batch7.csv", "... row 3 is already written").
    struct Scan {
        const ListRow* row = nullptr;
        std::string refusal;
    };
    Scan rowForSerial(std::string_view serial) const;

    // After a pager was written with `row`'s values: verified or not.
    void recordOutcome(int row, bool written);

    int rowsDone() const { return static_cast<int>(m_done.size()); }
    int rowsDoneBefore() const { return m_doneBefore; }
    int rowsLeft() const { return static_cast<int>(m_list.rows.size()) - rowsDone(); }
    int writtenNow() const { return m_writtenNow; }
    int failedNow() const { return m_failedNow; }

    // "batch7.csv: 2 of 5 rows done, continuing at row 3"
    std::string startText() const;
    // "Written: 3   Failed: 1   Left: 2"
    std::string tallyText() const;
    // The record fields that name the list and the row.
    void nameIn(HistoryRecord& record, int row) const;

private:
    ProductionList m_list;
    std::set<int> m_done;
    int m_doneBefore = 0;
    int m_writtenNow = 0;
    int m_failedNow = 0;
};

// How one row of a list went, from the history's records of the list.
struct ListRowState {
    const ListRow* row = nullptr;
    int attempts = 0;                     // writes of this row
    bool written = false;                 // one of them verified
    std::optional<HistoryRecord> last;    // the verified one, else the latest attempt
};
std::vector<ListRowState> listProgress(const ProductionList& list, const std::vector<HistoryRecord>& records);
// "written", "failed" (tried, never verified) or "not done".
std::string listRowStateName(const ListRowState& state);

// The list's report: one line per row with the row's values, its state
// ("written", "failed", "not done"), and of its record the time, the outcome,
// the pager's serial number as written and the port.
std::string listProgressCsv(const std::vector<ListRowState>& rows);
std::string listProgressText(const std::vector<ListRowState>& rows);

} // namespace pager
