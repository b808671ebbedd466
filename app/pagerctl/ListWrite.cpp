/*
 * Runs a write series driven by a production list. Each turn picks a row, either the next in order
 * or the one a scanned serial number selects. It writes that row through the board's commands and
 * prints how the row went. nextChoice handles the prompt and the input. writeFromList loops until
 * the series is finished or the input ends, or, when not waiting, until a write fails, and then
 * prints a tally.
 */
#include "pagerctl/ListWrite.h"

#include "codecs/NumberText.h"
#include "operations/KeyedSerial.h"

#include <iostream>
#include <string>

namespace pager::ctl {

namespace {

// The row the next pager gets: after Enter, the next one; after a scanned
// serial number, its row. Nothing at the end of the input; `refused` set
// (and said) when the scanned serial selects no row.
struct Choice {
    bool ended = false;
    const ListRow* row = nullptr;
};

Choice nextChoice(ListSeries& series, ConsoleOutput& output, bool wait, std::istream& input)
{
    // Without waiting, no input is read: the series simply hands out its next row.
    if (!wait)
        return {false, series.next()};
    // The caller only asks while the series is not finished, so there is always a next row to name
    // in the prompt.
    const ListRow* next = series.next();
    output.message("Place the pager for " + listRowText(*next) + " on the board and press Enter"
                   + (series.list().hasSerials() ? std::string(", or scan its serial number") : std::string())
                   + " (end of input ends the series).");
    std::string line;
    // End of input (for example Ctrl-D, or the end of a piped file) ends the whole series, not
    // just this row.
    if (!std::getline(input, line))
        return {true, nullptr};
    if (!line.empty() && line.back() == '\r')
        line.pop_back(); // a line ended by CR LF
    const std::string typed(trimSpaces(line));
    // An empty line means Enter was pressed, and the pager gets the row that was offered.
    if (typed.empty())
        return {false, next};
    const auto serial = keyedSerialNumber(typed);
    if (!serial) {
        output.message("\"" + typed + "\" is not a serial number (11 or 12 characters); nothing was written.");
        // A null row makes the caller ask again without writing. The series itself is left
        // unchanged.
        return {false, nullptr};
    }
    const ListSeries::Scan scan = series.rowForSerial(*serial);
    // The series gives its own reason when the serial selects no row; only "nothing was written"
    // is added here.
    if (!scan.row)
        output.message(scan.refusal + "; nothing was written.");
    return {false, scan.row};
}

} // namespace

ExitCode writeFromList(BoardSession& board, ListSeries& series, ConsoleOutput& output, bool wait,
                       std::istream& input)
{
    std::cout << series.startText() << '\n' << std::flush;
    ExitCode result = kSuccess;
    while (!series.finished()) {
        const Choice choice = nextChoice(series, output, wait, input);
        if (choice.ended)
            break;
        if (!choice.row)
            continue;
        const int row = choice.row->number;
        // This runs before each pager, right before that pager's write.
        board.findLostBoard();
        board.commands().writeListRow(series, choice.row);
        const TransferResult& written = board.commands().lastTransfer();
        // The status is overwritten on every pager. A failed write followed by a successful one
        // ends with kSuccess, and an end of input before any write keeps kSuccess.
        result = exitCodeOf(written);
        std::cout << "row " << row << ": " << (written.failed() ? "failed, the next pager gets it" : "written")
                  << '\n'
                  << std::flush;
        // When waiting, a failure keeps going: the operator places another pager, and the row is
        // offered again.
        if (written.failed() && !wait)
            break;
    }
    std::cout << "list: written " << series.writtenNow() << ", failed attempts " << series.failedNow()
              << ", rows left " << series.rowsLeft() << '\n'
              << std::flush;
    return result;
}

} // namespace pager::ctl
