// The pager commands and the start-up on fakes: no window, no port, no waits.
#include "codecs/Identity.h"
#include "core/DefaultImage.h"
#include "operations/PagerCommands.h"
#include "operations/Startup.h"
#include "support/FakeBoardDriver.h"
#include "support/PagerMemory.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedUser.h"
#include "support/StartState.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include <stdlib.h>

namespace pager {
namespace {

using namespace pager::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Everything the commands tell the front end, the timer and the progress window, in order.
using Events = std::vector<std::string>;

// Start and stop go into the shared events list, so their order against front-end events can be
// checked.
class EventTimer : public MonitorTimer {
public:
    explicit EventTimer(Events& events) : m_events(events) {}
    void start() override { m_events.push_back("monitor start"); }
    void stop() override { m_events.push_back("monitor stop"); }

private:
    Events& m_events;
};

// Only status text, series controls and captions are recorded; maximum, position, colour and
// button state are ignored.
class FakeProgressWindow : public ProgressWindow {
public:
    explicit FakeProgressWindow(Events& events) : m_events(events) {}
    void setStatusText(const std::string& text) override { m_events.push_back("status " + text); }
    void setMaximum(int) override {}
    void setPosition(int) override {}
    void setFillColour(ProgressColour) override {}
    // The event names which of the two controls are shown, e.g. "series controls 1" when only the
    // first is.
    void showSeriesControls(bool first, bool second) override
    {
        m_events.push_back(std::string("series controls") + (first ? " 1" : "") + (second ? " 2" : ""));
    }
    void setSeriesCaptions(const std::string& first, const std::string& second) override
    {
        m_events.push_back("captions " + first + " " + second);
    }
    void setSeriesButtonsEnabled(bool) override {}

private:
    Events& m_events;
};

// A front end that presses the series' "Write" `seriesPresses` times.
class FakeFrontEnd : public CommandFrontEnd {
public:
    FakeFrontEnd(AppState& state, Events& events) : m_state(state), m_events(events) {}

    void commitEdits() override { m_events.push_back("commit edits"); }
    bool inModifyMode() const override { return modifyMode; }
    // Opens, runs activated, and only when it returns true presses Write seriesPresses times;
    // "window closed" is recorded in either case.
    void runProgressWindow(const std::function<bool(ProgressWindow&)>& activated,
                           const std::function<void(ProgressWindow&)>& writePressed) override
    {
        m_events.push_back("window open");
        FakeProgressWindow window(m_events);
        if (activated(window))
            for (int i = 0; i < seriesPresses; ++i)
                writePressed(window);
        m_events.push_back("window closed");
    }
    void selectBand(int band) override { m_events.push_back("band " + std::to_string(band)); }
    void showFrequencyModification() override {}
    void refreshEditors() override { m_events.push_back("refresh"); }
    void showSerialNumber(const std::string& serial) override { m_events.push_back("serial " + serial); }
    // Read from the shared state's image, so it follows any capcode raise made during a series.
    std::string capcodeText(int n) const override { return pager::capcodeText(m_state.image, n); }
    void showCapcode(int n, const std::string& text) override
    {
        // n is zero-based; the event shows n + 1.
        m_events.push_back("capcode " + std::to_string(n + 1) + " " + text);
    }
    void showComparison(const EepromImage&, const EepromImage& pager) override
    {
        // Only byte 0 of the pager side is recorded.
        m_events.push_back("compare with pager byte 0 = " + std::to_string(pager.cell(0)));
    }

    bool modifyMode = false;
    int seriesPresses = 0;

private:
    AppState& m_state;
    Events& m_events;
};

class PagerCommandsTest : public ::testing::Test {
protected:
    AppState state = startState();
    Events events;
    FakeBoardDriver driver{pagerMemory()};
    ScriptedUser user;
    EventTimer timer{events};
    FakeFrontEnd frontEnd{state, events};
    PagerTransfer transfer{driver, user};
    PagerCommands commands{state, transfer, user, timer, frontEnd};
};

TEST_F(PagerCommandsTest, ReadRunsInTheProgressWindowWithTheMonitorStoppedAndShowsThePager)
{
    // A Read first reads 96..105 as a check, then the whole image, then releases; the monitor is
    // stopped before the edits are committed and restarted after the window closes.
    EXPECT_TRUE(commands.run(PagerCommand::Read));

    EXPECT_EQ(state.image.bytes(), driver.memory);
    EXPECT_THAT(events, ElementsAre("monitor stop", "commit edits", "window open", "status Reading Now.......",
                                    "band 4", "refresh", "window closed", "monitor start"));
    EXPECT_THAT(user.texts(), ElementsAre("Read success!"));
    EXPECT_THAT(driver.calls, ElementsAre("read 96..105 check", "read 0..255 image", "release"));
}

TEST_F(PagerCommandsTest, AFailedReadShowsNothingOfThePager)
{
    // The second driver call, the full image read, fails.
    driver.failAt = 2;
    const EepromImage before = state.image;

    commands.run(PagerCommand::Read);

    // The image is untouched and no band or refresh events appear.
    EXPECT_EQ(state.image, before);
    EXPECT_THAT(events, ElementsAre("monitor stop", "commit edits", "window open", "status Reading Now.......",
                                    "window closed", "monitor start"));
    EXPECT_THAT(user.texts(), ElementsAre("Read Time Out!"));
    // With the driver's default failure the outcome is TimeOut and the message is "Read Time
    // Out!".
    EXPECT_EQ(commands.lastTransfer().outcome, TransferOutcome::TimeOut);
}

TEST_F(PagerCommandsTest, WriteIsVerifiedOnlyWhenItSucceeded)
{
    commands.run(PagerCommand::Write);
    EXPECT_THAT(driver.calls, ElementsAre("read 96..133 check", "open", "write 0..255 keeping 120..133",
                                          "read 0..255 compare", "release"));
    EXPECT_THAT(user.texts(), ElementsAre("Verify Success!"));

    driver.calls.clear();
    user.clear();
    driver.failAt = 7; // the next write itself: after read, open, write, compare and read, open
    driver.failure = {LinkStatus::BadReply, {}, false};
    commands.run(PagerCommand::Write);
    // After a failed write there is no compare read, but the release still happens.
    EXPECT_THAT(driver.calls, ElementsAre("read 96..133 check", "open", "write 0..255 keeping 120..133", "release"));
    EXPECT_THAT(user.texts(), ElementsAre("Write error!"));
}

TEST_F(PagerCommandsTest, AKeyedInSerialNumberIsWrittenAndALaterMenuWriteKeepsThePagersOwnAgain)
{
    // A keyed serial is written in full (no "keeping" range), and its first character lands at
    // kSerialAddress.
    EXPECT_TRUE(commands.writeWithSerialNumber("NEW000000042"));
    EXPECT_THAT(driver.calls, ElementsAre("read 96..133 check", "open", "write 0..255", "read 0..255 compare", "release"));
    EXPECT_EQ(driver.memory[kSerialAddress], 'N');

    driver.calls.clear();
    // The next menu write keeps 120..133 again, so the keyed serial applies to that one command
    // only.
    commands.run(PagerCommand::Write);
    EXPECT_THAT(driver.calls, ElementsAre("read 96..133 check", "open", "write 0..255 keeping 120..133",
                                          "read 0..255 compare", "release"));
}

TEST_F(PagerCommandsTest, ASeriesStartedByAKeyedInSerialNumberWritesItInEveryPress)
{
    // autoIncrement1 makes Write a series in the progress window, and the front end presses Write
    // twice.
    state.autoIncrement1 = true;
    frontEnd.seriesPresses = 2;

    commands.writeWithSerialNumber("NEW000000042");

    // Each press does its own check, open, write, compare and release, each writing the keyed
    // serial in full; one last release follows the window.
    EXPECT_THAT(driver.calls, ElementsAre("read 96..133 check", "open", "write 0..255", "end", "read 0..255 compare",
                                          "end", "release", "read 96..133 check", "open", "write 0..255", "end",
                                          "read 0..255 compare", "end", "release", "release"));
    EXPECT_THAT(user.texts(), ElementsAre("Verify Success!", "Verify Success!"));
}

TEST_F(PagerCommandsTest, ASeriesPressRaisesTheCapcodeOnlyAfterAVerifiedPager)
{
    state.autoIncrement1 = true;
    frontEnd.seriesPresses = 1;
    setCapcodeValue(state.image, 0, 1000);
    // The failure stops the write before any verify.
    driver.failAt = 3; // the first press's write
    driver.failure = {LinkStatus::LinkLost, "No such device", false};

    commands.run(PagerCommand::Write);

    // The capcode keeps its value and no capcode event is shown.
    EXPECT_EQ(capcodeValue(state.image, 0), 1000u);
    EXPECT_THAT(user.texts(), ElementsAre("Write error!"));
    EXPECT_THAT(events, ::testing::Not(::testing::Contains(::testing::StartsWith("capcode"))));
}

TEST_F(PagerCommandsTest, ModifyModeRefusesTheWriteWithItsWarning)
{
    frontEnd.modifyMode = true;
    commands.run(PagerCommand::Write);
    EXPECT_THAT(user.texts(), ElementsAre(kModifyModeCannotWrite));
    // Only the release reaches the driver.
    EXPECT_THAT(driver.calls, ElementsAre("release"));
}

TEST_F(PagerCommandsTest, AFrequencyErrorJustReportedDropsTheCommand)
{
    // A pending frequency error drops the command right after the edits are committed: the flag is
    // cleared, the monitor restarts and no window opens.
    state.frequencyErrorPending = true;
    commands.run(PagerCommand::Verify);
    EXPECT_FALSE(state.frequencyErrorPending);
    EXPECT_THAT(events, ElementsAre("monitor stop", "commit edits", "monitor start"));
    EXPECT_THAT(driver.calls, ElementsAre("release"));
}

TEST_F(PagerCommandsTest, CompareLeavesTheImageAndShowsThePagerBesideIt)
{
    const EepromImage before = state.image;
    EXPECT_TRUE(commands.compare());
    EXPECT_EQ(state.image, before);
    EXPECT_EQ(events.back(), "compare with pager byte 0 = 66");
    EXPECT_TRUE(user.shown().empty()) << "the comparison is the result: no \"Read success!\" before it";
}

// --- Start-up ----------------------------------------------------------------

struct SearchCase {
    const char* name;
    LinkKind kind;
    SearchResult search;
    std::vector<std::string> texts;
};

// Lets gtest print the case by its name.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class StartupSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(StartupSearch, PausesTheMonitorAndSaysWhenNoBoardAnswers)
{
    const SearchCase& c = GetParam();
    Events events;
    // A driver of the case's link kind, returning the scripted search result.
    FakeBoardDriver driver(pagerMemory(), c.kind);
    driver.search = c.search;
    ScriptedUser user;
    // Each message shown adds "message" to events, so its place between monitor stop and start is
    // recorded.
    user.onShown([&](const ScriptedUser::Shown&) { events.push_back("message"); });
    EventTimer timer(events);

    // The search's found flag is the return value.
    EXPECT_EQ(searchForBoardAtStartup(driver, user, timer), c.search.found);

    EXPECT_EQ(user.texts(), c.texts);
    EXPECT_EQ(events.front(), "monitor stop");
    EXPECT_EQ(events.back(), "monitor start") << "the warning is up while the monitor is still stopped";
}

// A USB search adds a refused port's reason and each held port with its holder, or "another
// program" when the holder is empty; a parallel-port board has its own message.
INSTANTIATE_TEST_SUITE_P(Cases, StartupSearch, ::testing::Values(
    SearchCase{"UsbBoardFound", LinkKind::Usb, {true, {}, {}}, {}},
    SearchCase{"NoUsbBoard", LinkKind::Usb, {false, {}, {}}, {"The Programmed Board is not responding!"}},
    SearchCase{"NoUsbBoardAndAPortRefused", LinkKind::Usb, {false, "No permission to open /dev/ttyUSB0.", {}},
               {"The Programmed Board is not responding!\nNo permission to open /dev/ttyUSB0."}},
    SearchCase{"NoUsbBoardAndAPortHeldElsewhere", LinkKind::Usb,
               {false, {}, {{"/dev/ttyUSB0", "process 4321 (pagerctl)"}, {"/dev/ttyUSB1", ""}}},
               {"The Programmed Board is not responding!\nThe port /dev/ttyUSB0 is in use by process 4321 "
                "(pagerctl).\nThe port /dev/ttyUSB1 is in use by another program."}},
    SearchCase{"NoParallelPortBoard", LinkKind::Lpt, {false, {}, {}}, {"The Board is not responding!"}}),
    [](const ::testing::TestParamInfo<SearchCase>& param) { return std::string(param.param.name); });

class StartupSteps : public StartupFrontEnd {
public:
    explicit StartupSteps(Events& events) : m_events(events) {}
    void recordDesignGeometry() override { m_events.push_back("geometry"); }
    void resetLists() override { m_events.push_back("lists"); }
    void showCaption() override { m_events.push_back("caption"); }
    void selectStartBand() override { m_events.push_back("start band"); }
    void openStartupTable() override { m_events.push_back("open default.tbl"); }
    void startMonitor() override { m_events.push_back("monitor"); }

private:
    Events& m_events;
};

TEST(Startup, RunsItsStepsInOrderAndOpensDefaultTblOnlyWhenItExists)
{
    // mkdtemp needs a writable buffer ending in XXXXXX and fills it in place.
    std::string pattern = (std::filesystem::temp_directory_path() / "pager-startup-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    // The first pass runs without the table and the second with it; the folder persists between
    // passes.
    for (const bool tableThere : {false, true}) {
        if (tableThere)
            std::ofstream(folder / kStartupTableName) << "x";
        Events events;
        AppState state(LinkKind::Usb);
        StartupSteps steps(events);
        // The search stub answers that no board was found; start-up still runs its remaining
        // steps.
        const auto search = [&] {
            events.push_back("search");
            return false;
        };
        runStartup(state, search, steps, "/app", folder.string());

        // The table is opened after the search and before the monitor starts, and only when it
        // exists.
        Events expected{"geometry", "lists", "caption", "start band", "search"};
        if (tableThere)
            expected.push_back("open default.tbl");
        expected.push_back("monitor");
        EXPECT_EQ(events, expected);
        EXPECT_EQ(state.image, DefaultImage());
        EXPECT_EQ(state.appFolder, "/app");
        // The current table path points into the folder even on the pass where the file does not
        // exist.
        EXPECT_EQ(state.currentTablePath, (folder / kStartupTableName).string());
    }
    // Removes the temporary folder and the table written into it.
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace pager
