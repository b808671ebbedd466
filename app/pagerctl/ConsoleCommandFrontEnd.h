#pragma once

#include "core/AppState.h"
#include "operations/PagerCommands.h"
#include "operations/WriteSeries.h"
#include "pagerctl/ConsoleOutput.h"
#include "pagerctl/ExitCode.h"

#include <functional>
#include <istream>
#include <optional>
#include <string>

namespace pager::ctl {

// How a write series goes on after each pager: up to a number of pagers, or
// until standard input ends; before each next pager it waits for Enter unless
// told not to (a rig that changes the pager itself). After each pager that
// verified, `pagerWritten` keeps the capcodes the next one gets (it returns
// why that failed, which ends the series).
struct SeriesPlan {
    std::optional<int> count;
    bool wait = true;
    std::function<std::optional<std::string>()> pagerWritten;
};

// What the pager commands need of a front end without a window: there is no
// field being edited and no Modify Mode; the progress window is a line on
// standard error; a write series writes one pager after another by the plan.
class ConsoleCommandFrontEnd final : public CommandFrontEnd {
public:
    ConsoleCommandFrontEnd(AppState& state, ConsoleOutput& output, SeriesPlan plan, std::istream& input);

    // The commands whose transfers the series follows; set before a series runs.
    void follow(const PagerCommands& commands) { m_commands = &commands; }
    // Runs before each pager of a series: finds the board again once it was lost.
    void beforeEachPager(std::function<void()> step) { m_beforeEachPager = std::move(step); }

    void commitEdits() override {}
    bool inModifyMode() const override { return false; }
    void runProgressWindow(const std::function<bool(ProgressWindow&)>& activated,
                           const std::function<void(ProgressWindow&)>& writePressed) override;
    void selectBand(int) override {}
    void showFrequencyModification() override {}
    void refreshEditors() override {}
    void showComparison(const EepromImage&, const EepromImage&) override {}
    void showSerialNumber(const std::string& serial) override;
    std::string capcodeText(int n) const override;
    void showCapcode(int n, const std::string& text) override;

    // How the write series ended: success when every pager it tried last was
    // written and verified and it ran as far as planned.
    std::optional<ExitCode> seriesResult() const { return m_seriesResult; }
    // How many pagers of the series were written and verified, and how many tries failed.
    const SeriesTally& seriesTally() const { return m_tally; }

private:
    void runSeries(ConsoleProgressWindow& window, const std::function<void(ProgressWindow&)>& writePressed);
    bool nextPager(int number);

    AppState& m_state;
    ConsoleOutput& m_output;
    SeriesPlan m_plan;
    std::istream& m_input;
    const PagerCommands* m_commands = nullptr;
    std::function<void()> m_beforeEachPager;
    std::optional<ExitCode> m_seriesResult;
    SeriesTally m_tally;
};

} // namespace pager::ctl
