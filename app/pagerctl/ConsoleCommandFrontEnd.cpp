#include "pagerctl/ConsoleCommandFrontEnd.h"

#include "codecs/Identity.h"
#include "operations/WriteSeries.h"

#include <iostream>
#include <string>

namespace pager::ctl {

ConsoleCommandFrontEnd::ConsoleCommandFrontEnd(AppState& state, ConsoleOutput& output, SeriesPlan plan,
                                               std::istream& input)
    : m_state(state), m_output(output), m_plan(plan), m_input(input)
{
}

void ConsoleCommandFrontEnd::runProgressWindow(const std::function<bool(ProgressWindow&)>& activated,
                                               const std::function<void(ProgressWindow&)>& writePressed)
{
    ConsoleProgressWindow window(m_output);
    if (activated(window))
        runSeries(window, writePressed);
}

// Each pager is one press of the series' "Write": written, verified and, when
// both succeed, the chosen capcodes raised for the next one and kept for a
// later run. A pager that failed is tried again under the same number and
// capcodes after the next Enter (without waiting, a failure ends the series).
// A capcode that cannot be raised any more ends the series after its message.
void ConsoleCommandFrontEnd::runSeries(ConsoleProgressWindow& window,
                                       const std::function<void(ProgressWindow&)>& writePressed)
{
    m_seriesResult = kSuccess;
    // A pager that failed is tried again under the same number and capcodes.
    int number = 1;
    for (bool first = true; first || nextPager(number); first = false) {
        const std::uint32_t before[kSeriesCapcodes] = {capcodeValue(m_state.image, 0),
                                                       capcodeValue(m_state.image, 1)};
        if (m_beforeEachPager)
            m_beforeEachPager();
        writePressed(window);
        const TransferResult& result = m_commands->lastTransfer();
        m_seriesResult = exitCodeOf(result);
        m_tally.record(!result.failed());
        if (result.failed()) {
            if (!m_plan.wait)
                return;
            continue;
        }
        std::cout << "pager " << number << ": 1st capcode " << window.caption1() << ", 2nd capcode "
                  << window.caption2() << '\n'
                  << std::flush;
        ++number;
        if (m_plan.pagerWritten) {
            if (const auto failure = m_plan.pagerWritten()) {
                m_output.message(*failure);
                m_seriesResult = kBadInput;
                return;
            }
        }
        const bool raise[kSeriesCapcodes] = {m_state.autoIncrement1, m_state.autoIncrement2};
        for (int n = 0; n < kSeriesCapcodes; ++n) {
            if (raise[n] && capcodeValue(m_state.image, n) == before[n]) {
                // At 2097151: the limit message has been shown.
                if (m_plan.count && number <= *m_plan.count)
                    m_seriesResult = kBadInput;
                return;
            }
        }
    }
}

bool ConsoleCommandFrontEnd::nextPager(int number)
{
    if (m_plan.count && number > *m_plan.count)
        return false;
    if (!m_plan.wait)
        return true;
    m_output.message("Place pager " + std::to_string(number)
                     + " on the board and press Enter (end of input ends the series).");
    std::string line;
    return static_cast<bool>(std::getline(m_input, line));
}

void ConsoleCommandFrontEnd::showSerialNumber(const std::string& serial)
{
    m_output.note("Serial Number: " + serial);
}

std::string ConsoleCommandFrontEnd::capcodeText(int n) const { return pager::capcodeText(m_state.image, n); }

void ConsoleCommandFrontEnd::showCapcode(int n, const std::string& text)
{
    m_output.note(std::string(n == 0 ? "1st" : "2nd") + " capcode is now " + text);
}

} // namespace pager::ctl
