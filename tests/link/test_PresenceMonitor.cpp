// The Timer1 tick: with scripted port lists and search results, and once end
// to end with a simulated board that is pulled out and plugged in again.
#include "LinkTestSupport.h"

#include "link/PresenceMonitor.h"
#include "link/usb/UsbBoardDriver.h"
#include "support/TransferUnderTest.h"
#include "support/ScriptedUser.h"

#include <gtest/gtest.h>

#include <optional>

namespace pager {
namespace {

using namespace pager::testing;

// A search that answers from a script and records that it ran.
class ScriptedSearch : public BoardDriver {
public:
    // Both references are shared with the test: the search writes into the same UsbLinkState the
    // monitor reads, and logs into the same event list as EventTimer and EventView. The kind
    // defaults to Usb, and only the Lpt test overrides it.
    ScriptedSearch(UsbLinkState& link, std::vector<std::string>& events, LinkKind kind = LinkKind::Usb)
        : m_link(link), m_events(events), m_kind(kind)
    {
    }
    LinkKind kind() const override { return m_kind; }
    // Logs "search" on every call. When finds holds a port, it is stored as boardPort and the
    // board counts as found. With finds empty, boardPort is left as it was and the result reports
    // nothing found.
    SearchResult findBoard() override
    {
        m_events.push_back("search");
        if (finds)
            m_link.boardPort = *finds;
        return {finds.has_value(), {}, {}};
    }
    // The monitor tick never transfers data, so these members only return default results.
    LinkResult readBlock(int, int, ReadKind, EepromImage&, ProgressView&) override { return {}; }
    LinkResult openForWrite() override { return {}; }
    LinkResult writeBlock(const EepromImage&, int, int, std::optional<AddressRange>, ProgressView&) override
    {
        return {};
    }
    // Logs "ask at <port>" and succeeds only when finds equals exactly the port asked. An empty
    // finds compares unequal to every port, so that asking fails and leaves boardPort untouched.
    SearchResult findBoardAt(const std::string& port) override
    {
        m_events.push_back("ask at " + port);
        if (finds != port)
            return {};
        m_link.boardPort = port;
        return {true, {}, {}};
    }
    // The port any search would find; nullopt scripts a search that finds nothing.
    std::optional<std::string> finds;

private:
    UsbLinkState& m_link;
    std::vector<std::string>& m_events;
    LinkKind m_kind;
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

// One tick, described as the link state before it, the ports listed at it, what a search would
// find, and the expected events and board afterwards.
struct TickCase {
    const char* name;
    std::string boardPort;               // before the tick
    int lastPortCount;                   // before the tick
    std::vector<std::string> ports;      // listed at the tick
    std::optional<std::string> searchFinds;
    // Every case begins with "stop" and ends with "start", so the timer is paused for the whole
    // tick.
    std::vector<std::string> events;     // expected: timer, search, display
    std::string boardPortAfter;
};

// Google Test uses this to describe a failing parameter; an empty boardPort prints as "no board".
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

// Members are built in declaration order: events and state come before everything that keeps a
// reference to them, and monitor comes last so all its collaborators already exist.
class MonitorTick : public ::testing::TestWithParam<TickCase> {
protected:
    std::vector<std::string> events;
    UsbLinkState state;
    ScriptedSearch search{state, events};
    FakePortList ports;
    EventTimer timer{events};
    EventView view{events};
    PresenceMonitor monitor{search, state, ports, timer, view};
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
    // In every case the tick leaves lastPortCount equal to the number of ports listed, whether or
    // not it searched.
    EXPECT_EQ(state.lastPortCount, static_cast<int>(c.ports.size()));
}

const std::string kBoard = "/dev/ttyUSB0";
const std::string kOther = "/dev/ttyUSB1";
const std::string kThird = "/dev/ttyACM0";

// The search runs only when no board is known and the port count has grown. In
// KnownBoardAndANewPortNoSearch the count goes from 1 to 2 but a board is known, so no search
// runs. In PortRemovedAndAnotherAddedNoSearch the count stays at 2, so kThird is never found.
// BoardByComNumber matches COM12 against COM012 by its number. CNCA0 has no COM number, so it
// never matches COM0. The last argument names each instance after its case name.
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

// Without a board, the port a board was lost from (or another program held)
// is asked alone while it is listed, even when the port count has not grown.
struct RecheckCase {
    const char* name;
    std::string boardPort;
    // The port asked alone; empty means nothing is remembered.
    std::string recheckPort;
    std::vector<std::string> ports; // listed at the tick; as many as before
    std::optional<std::string> finds;
    std::vector<std::string> events;
};

// Each case sets lastPortCount to the number listed now, so the count has not grown and no full
// search can run; only the recheck can ask. BoardKnown shows that a known board suppresses the ask
// even though the remembered port is listed.
TEST(MonitorTickRecheck, AsksAtTheRememberedPortOnlyWhileNoBoardIsKnownAndItIsListed)
{
    const std::vector<RecheckCase> cases = {
        {"BackOnItsPort", "", kBoard, {kOther, kBoard}, kBoard, {"stop", "ask at " + kBoard, "connected", "start"}},
        {"ListedButSilent", "", kBoard, {kOther, kBoard}, {}, {"stop", "ask at " + kBoard, "disconnected", "start"}},
        {"NotListed", "", kBoard, {kOther, kThird}, kBoard, {"stop", "disconnected", "start"}},
        {"BoardKnown", kOther, kBoard, {kOther, kBoard}, kBoard, {"stop", "connected", "start"}},
        {"NothingRemembered", "", "", {kOther, kBoard}, kBoard, {"stop", "disconnected", "start"}},
    };
    for (const RecheckCase& c : cases) {
        // The cases run in one loop, so this labels any failure with its case name.
        SCOPED_TRACE(c.name);
        std::vector<std::string> events;
        UsbLinkState state;
        state.boardPort = c.boardPort;
        state.recheckPort = c.recheckPort;
        state.lastPortCount = static_cast<int>(c.ports.size());
        ScriptedSearch search{state, events};
        search.finds = c.finds;
        FakePortList ports;
        ports.entries = c.ports;
        EventTimer timer{events};
        EventView view{events};
        PresenceMonitor monitor{search, state, ports, timer, view};

        monitor.tick();

        EXPECT_EQ(events, c.events);
    }
}

// For an LPT link the tick neither lists ports, searches nor updates the display: lastPortCount
// stays 0 although one port is listed and a search would succeed.
TEST(MonitorTickLpt, OnlyRestartsTheTimer)
{
    std::vector<std::string> events;
    UsbLinkState state;
    state.lastPortCount = 0;
    ScriptedSearch search{state, events, LinkKind::Lpt};
    search.finds = "board";
    FakePortList ports;
    ports.entries = {kBoard};
    EventTimer timer{events};
    EventView view{events};
    PresenceMonitor monitor{search, state, ports, timer, view};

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

    AppState app{LinkKind::Usb};
    UsbLinkState state;
    ScriptedUser user;
    RecordingTimer timer;
    RecordingView view;
    // The port list is built over the bench path alone. The count is therefore 1 while a simulator
    // runs there and 0 once it is unplugged, as the expectations below show.
    SystemPortList portList{linkPath};
    RealExchanges real;
    UsbBoardDriver driver{state, portList, real.exchanges, real.pump, view};
    TransferUnderTest link{driver, user, app.image, timer};
    // The monitor shares the driver and state with the link, so the board the link finds is the
    // one the monitor checks.
    PresenceMonitor monitor{driver, state, portList, timer, view};

    // Held by unique_ptr so that the unplugged simulator can be replaced by a fresh one on the
    // same path.
    auto board = std::make_unique<BoardSimulator>(BoardSimSettings::defaults(linkPath));
    board->start();
    ASSERT_TRUE(link.findBoard());
    EXPECT_EQ(state.boardPort, linkPath);
    EXPECT_EQ(state.lastPortCount, 1);

    // A known board that is still listed shows as connected without being probed.
    monitor.tick();
    EXPECT_EQ(view.shown.back(), "connected");

    board->unplug();
    monitor.tick();
    EXPECT_EQ(view.shown.back(), "disconnected");
    EXPECT_FALSE(state.hasBoard());
    EXPECT_EQ(state.lastPortCount, 0);

    // With no board known and the count growing from 0 to 1, this tick searches, which costs the
    // new board exactly one frame.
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
    // No message reached the user during any of these ticks.
    EXPECT_TRUE(user.shown().empty());
}

} // namespace
} // namespace pager
