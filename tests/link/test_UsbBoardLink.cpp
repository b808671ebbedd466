// The board search over the real serial port against simulated boards, with
// the port list given through PAGER_PROGRAMMER_PORTS.
#include "LinkTestSupport.h"

#include "link/usb/UsbBoardDriver.h"
#include "support/TransferUnderTest.h"
#include "link/usb/BoardPortName.h"
#include "support/ScriptedUser.h"

#include <gtest/gtest.h>

namespace pager {
namespace {

using namespace pager::testing;

// The warning text that a failed startup search shows to the user.
const std::string kNotResponding = "The Programmed Board is not responding!";

// Joins paths with ':' and no trailing separator. An empty vector gives an empty string, which the
// port list reads as no ports.
std::string joined(const std::vector<std::string>& paths)
{
    std::string list;
    for (const auto& p : paths)
        list += (list.empty() ? "" : ":") + p;
    return list;
}

class BoardSearch : public ::testing::Test {
protected:
    // With `startup` true the search runs findBoard, which may warn and handles the timer.
    // Otherwise it runs findBoardQuietly.
    bool search(const std::vector<std::string>& ports, bool startup)
    {
        portList.setListed(joined(ports));
        return startup ? link.findBoard() : link.findBoardQuietly();
    }

    // Members are built in declaration order, and `driver` takes references to `usb`, `portList`,
    // `real` and `view`. Those must therefore be declared before it, and `link`, which wraps
    // `driver`, after it.
    BoardBench bench;
    AppState state{LinkKind::Usb};
    ScriptedUser user;
    RecordingTimer timer;
    RecordingView view;
    SystemPortList portList{std::string{}};
    RealExchanges real;
    UsbLinkState usb;
    UsbBoardDriver driver{usb, portList, real.exchanges, real.pump, view};
    TransferUnderTest link{driver, user, state.image, timer};
};

TEST_F(BoardSearch, StartupWithNoPortsWarnsOnce)
{
    usb.lastPortCount = 0;

    EXPECT_FALSE(search({}, true));

    EXPECT_EQ(user.texts(), std::vector<std::string>{kNotResponding});
    EXPECT_EQ(user.shown()[0].kind, ScriptedUser::Shown::Warning);
    EXPECT_FALSE(usb.hasBoard());
    EXPECT_EQ(usb.lastPortCount, 0);
    // The timer is stopped and restarted around the search even when the search fails.
    EXPECT_EQ(timer.events, (std::vector<std::string>{"stop", "start"}));
}

TEST_F(BoardSearch, StartupProbesSilentPortsUntilTheBoard)
{
    BoardSimulator& silent1 = bench.add("silent1", [](BoardSimSettings& s) { s.silent = true; });
    BoardSimulator& silent2 = bench.add("silent2", [](BoardSimSettings& s) { s.silent = true; });
    BoardSimulator& board = bench.add("board");

    // Each silent port receives exactly one query frame before the search moves on. After the
    // board is found the port is left closed.
    EXPECT_TRUE(search({silent1.linkPath(), silent2.linkPath(), board.linkPath()}, true));

    EXPECT_EQ(usb.boardPort, board.linkPath());
    // The port count is the number of listed paths that exist, here 3.
    EXPECT_EQ(usb.lastPortCount, 3);
    EXPECT_TRUE(user.shown().empty());
    EXPECT_EQ(timer.events, (std::vector<std::string>{"stop", "start"}));
    EXPECT_EQ(silent1.framesReceived(), 1);
    EXPECT_EQ(silent2.framesReceived(), 1);
    EXPECT_FALSE(real.exchanges.portIsOpen());
}

TEST_F(BoardSearch, FirstAnsweringPortWinsAndLaterOnesAreNotTried)
{
    BoardSimulator& wrong = bench.add("wrong", [](BoardSimSettings& s) { s.badSum = true; });
    BoardSimulator& board = bench.add("board");
    BoardSimulator& second = bench.add("second");

    // A reply with a bad sum counts as no answer. Once the second port answers, the third is never
    // sent a frame.
    EXPECT_TRUE(search({wrong.linkPath(), board.linkPath(), second.linkPath()}, true));

    EXPECT_EQ(usb.boardPort, board.linkPath());
    EXPECT_EQ(wrong.framesReceived(), 1);
    EXPECT_EQ(second.framesReceived(), 0);
}

TEST_F(BoardSearch, PortsThatCannotBeOpenedAreSkipped)
{
    BoardSimulator& board = bench.add("board");

    // /dev/null is no serial port; a path that does not exist is not listed at all.
    EXPECT_TRUE(search({"/dev/null", bench.path("gone"), board.linkPath()}, true));

    EXPECT_EQ(usb.boardPort, board.linkPath());
    EXPECT_EQ(usb.lastPortCount, 2);
}

TEST_F(BoardSearch, LaterSearchFailsSilentlyAndLeavesTheTimerAlone)
{
    // The quiet search shows nothing and leaves the timer untouched. It still forgets the known
    // board port, and it keeps the old port count of 4 even though one port is listed.
    usb.lastPortCount = 4;
    usb.boardPort = "/dev/ttyUSB0";

    EXPECT_FALSE(search({"/dev/null"}, false));

    EXPECT_TRUE(user.shown().empty());
    EXPECT_TRUE(timer.events.empty());
    EXPECT_FALSE(usb.hasBoard());
    EXPECT_EQ(usb.lastPortCount, 4);
}

// Windows-style port names count by their COM number; on Linux every entry is
// a device path and is probed as it is.
struct PortNameCase {
    std::string name;
    std::optional<std::string> boardPort;
};

void PrintTo(const PortNameCase& c, std::ostream* os)
{
    *os << '"' << c.name << "\" -> ";
    if (c.boardPort)
        *os << '"' << *c.boardPort << '"';
    else
        *os << "no board port";
}

class BoardPortNames : public ::testing::TestWithParam<PortNameCase> {};

TEST_P(BoardPortNames, FollowTheComNumberRule)
{
    EXPECT_EQ(BoardPortOf(GetParam().name), GetParam().boardPort);
}

// Device paths pass through unchanged. COM names lose leading zeros from their number. A name with
// no digits, with a non-digit suffix or a sign, or of any other form (including a bare "ttyS0")
// gives no board port.
INSTANTIATE_TEST_SUITE_P(Cases, BoardPortNames, ::testing::Values(
    PortNameCase{"/dev/ttyUSB0", "/dev/ttyUSB0"},
    PortNameCase{"/tmp/pager-board-Ab12", "/tmp/pager-board-Ab12"},
    PortNameCase{"COM12", "COM12"},
    PortNameCase{"COM012", "COM12"},
    PortNameCase{"COM3", "COM3"},
    PortNameCase{"CNCA0", std::nullopt},
    PortNameCase{"COM", std::nullopt},
    PortNameCase{"COM1a", std::nullopt},
    PortNameCase{"COM-1", std::nullopt},
    PortNameCase{"ttyS0", std::nullopt}));

} // namespace
} // namespace pager
