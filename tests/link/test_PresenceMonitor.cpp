// The Timer1 tick: with scripted port lists and search results, and once end
// to end with a simulated board that is pulled out and plugged in again.
#include "LinkTestSupport.h"

#include "link/PresenceMonitor.h"
#include "link/usb/UsbBoardLink.h"
#include "support/ScriptedUser.h"

#include <gtest/gtest.h>

#include <optional>

namespace pager {
namespace {

using namespace pager::testing;

// A search that answers from a script and records that it ran.
class ScriptedSearch : public BoardLink {
public:
    ScriptedSearch(AppState& state, std::vector<std::string>& events) : m_state(state), m_events(events) {}
    bool findBoard() override
    {
        m_events.push_back("search");
        if (finds)
            m_state.boardPort = *finds;
        return finds.has_value();
    }
    TransferResult readImage(int, int, ProgressView&) override { return {}; }
    TransferResult writeImage(EepromImage&, int, int, ProgressView&) override { return {}; }
    TransferResult verifyImage(const EepromImage&, int, int, ProgressView&) override { return {}; }
    std::optional<std::string> finds;

private:
    AppState& m_state;
    std::vector<std::string>& m_events;
};

// Timer and status view writing into one event list, so that their order shows.
class EventTimer : public MonitorTimer {
public:
    explicit EventTimer(std::vector<std::string>& events) : m_events(events) {}
    void start() override { m_events.push_back("start"); }
    void stop() override { m_events.push_back("stop"); }

private:
    std::vector<std::string>& m_events;
};

class EventView : public BoardStatusView {
public:
    explicit EventView(std::vector<std::string>& events) : m_events(events) {}
    void showConnected() override { m_events.push_back("connected"); }
    void showDisconnected() override { m_events.push_back("disconnected"); }

private:
    std::vector<std::string>& m_events;
};

struct TickCase {
    const char* name;
    std::string boardPort;               // before the tick
    int lastPortCount;                   // before the tick
    std::vector<std::string> ports;      // listed at the tick
    std::optional<std::string> searchFinds;
    std::vector<std::string> events;     // expected: timer, search, display
    std::string boardPortAfter;
};

void PrintTo(const TickCase& c, std::ostream* os)
{
    *os << (c.boardPort.empty() ? "no board" : "board " + c.boardPort) << ", port count before "
        << c.lastPortCount << ", listed now:";
    for (const std::string& port : c.ports)
        *os << ' ' << port;
    if (c.ports.empty())
        *os << " none";
    *os << ", a search finds " << c.searchFinds.value_or("nothing");
}

class MonitorTick : public ::testing::TestWithParam<TickCase> {
protected:
    std::vector<std::string> events;
    AppState state{LinkKind::Usb};
    ScriptedSearch search{state, events};
    FakePortList ports;
    EventTimer timer{events};
    EventView view{events};
    PresenceMonitor monitor{state, search, ports, timer, view};
};

TEST_P(MonitorTick, UpdatesBoardAndDisplay)
{
    const TickCase& c = GetParam();
    state.boardPort = c.boardPort;
    state.lastPortCount = c.lastPortCount;
    ports.entries = c.ports;
    search.finds = c.searchFinds;

    monitor.tick();

    EXPECT_EQ(events, c.events);
    EXPECT_EQ(state.boardPort, c.boardPortAfter);
    EXPECT_EQ(state.lastPortCount, static_cast<int>(c.ports.size()));
}

const std::string kBoard = "/dev/ttyUSB0";
const std::string kOther = "/dev/ttyUSB1";
const std::string kThird = "/dev/ttyACM0";

INSTANTIATE_TEST_SUITE_P(Cases, MonitorTick, ::testing::Values(
    TickCase{"BoardStillListed", kBoard, 2, {kOther, kBoard}, {}, {"stop", "connected", "start"}, kBoard},
    TickCase{"BoardPulledOut", kBoard, 2, {kOther}, {}, {"stop", "disconnected", "start"}, ""},
    TickCase{"BoardPulledOutAndAnotherPortAdded", kBoard, 2, {kOther, kThird}, {},
             {"stop", "disconnected", "start"}, ""},
    TickCase{"KnownBoardAndANewPortNoSearch", kBoard, 1, {kBoard, kOther}, kOther,
             {"stop", "connected", "start"}, kBoard},
    TickCase{"NewPortSearchFindsTheBoard", "", 1, {kOther, kBoard}, kBoard,
             {"stop", "search", "connected", "start"}, kBoard},
    TickCase{"NewPortSearchFindsNothing", "", 1, {kOther, kThird}, {},
             {"stop", "search", "disconnected", "start"}, ""},
    TickCase{"PortRemovedAndAnotherAddedNoSearch", "", 2, {kOther, kThird}, kThird,
             {"stop", "disconnected", "start"}, ""},
    TickCase{"FewerPortsNoSearch", "", 2, {kOther}, kOther, {"stop", "disconnected", "start"}, ""},
    TickCase{"NoPortsAtAll", "", 0, {}, {}, {"stop", "disconnected", "start"}, ""},
    TickCase{"BoardByComNumber", "COM12", 2, {"CNCA0", "COM012"}, {}, {"stop", "connected", "start"}, "COM12"},
    TickCase{"EntryWithoutComNumberNeverMatches", "COM0", 1, {"CNCA0"}, {},
             {"stop", "disconnected", "start"}, ""}),
    [](const ::testing::TestParamInfo<TickCase>& param) { return std::string(param.param.name); });

TEST(MonitorTickLpt, OnlyRestartsTheTimer)
{
    std::vector<std::string> events;
    AppState state{LinkKind::Lpt};
    state.lastPortCount = 0;
    ScriptedSearch search{state, events};
    search.finds = "board";
    FakePortList ports;
    ports.entries = {kBoard};
    EventTimer timer{events};
    EventView view{events};
    PresenceMonitor monitor{state, search, ports, timer, view};

    monitor.tick();

    EXPECT_EQ(events, (std::vector<std::string>{"stop", "start"}));
    EXPECT_EQ(state.lastPortCount, 0);
}

// The board is pulled out and plugged in again, with the real serial port,
// port list and search.
TEST(MonitorWithSimulatedBoard, SeesTheBoardPulledOutAndPluggedInAgain)
{
    BoardBench bench;
    const std::string linkPath = bench.path("board");

    AppState state{LinkKind::Usb};
    ScriptedUser user;
    RecordingTimer timer;
    RecordingView view;
    SystemPortList portList{linkPath};
    RealExchanges real;
    UsbBoardLink link{state, user, timer, portList, real.exchanges, real.pump, view};
    PresenceMonitor monitor{state, link, portList, timer, view};

    auto board = std::make_unique<BoardSimulator>(BoardSimSettings::defaults(linkPath));
    board->start();
    state.startupProbe = true;
    ASSERT_TRUE(link.findBoard());
    state.startupProbe = false;
    EXPECT_EQ(state.boardPort, linkPath);
    EXPECT_EQ(state.lastPortCount, 1);

    monitor.tick();
    EXPECT_EQ(view.shown.back(), "connected");

    board->unplug();
    monitor.tick();
    EXPECT_EQ(view.shown.back(), "disconnected");
    EXPECT_FALSE(state.hasBoard());
    EXPECT_EQ(state.lastPortCount, 0);

    board = std::make_unique<BoardSimulator>(BoardSimSettings::defaults(linkPath));
    board->start();
    monitor.tick();
    EXPECT_EQ(view.shown.back(), "connected");
    EXPECT_EQ(state.boardPort, linkPath);
    EXPECT_EQ(state.lastPortCount, 1);
    EXPECT_EQ(board->framesReceived(), 1);

    monitor.tick();
    EXPECT_EQ(board->framesReceived(), 1) << "a known board is only looked for in the port list";
    EXPECT_EQ(view.shown, (std::vector<std::string>{"connected", "disconnected", "connected", "connected"}));
    EXPECT_TRUE(user.shown().empty());
}

} // namespace
} // namespace pager
