// The order in which the board is searched for among the machine's serial
// ports: USB ports before the built-in ones, and what that saves a search.
#include "LinkTestSupport.h"

#include "link/usb/UsbBoardDriver.h"
#include "support/TransferUnderTest.h"
#include "support/ScriptedUser.h"

#include <gtest/gtest.h>

#include <ostream>

namespace pager {
namespace {

using namespace pager::testing;

SerialPortDescription usb(const std::string& path) { return {path, true}; }
SerialPortDescription builtIn(const std::string& path) { return {path, false}; }

struct OrderCase {
    const char* what;
    std::vector<SerialPortDescription> listed;
    std::vector<std::string> searched;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }

class PortSearchOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PortSearchOrder, UsbPortsComeFirstEachGroupInNaturalOrder)
{
    EXPECT_EQ(SystemPortList::searchOrder(GetParam().listed), GetParam().searched);
}

INSTANTIATE_TEST_SUITE_P(Cases, PortSearchOrder, ::testing::Values(
    OrderCase{"no ports", {}, {}},
    OrderCase{"built-in ports alone keep their natural order",
              {builtIn("/dev/ttyS10"), builtIn("/dev/ttyS2"), builtIn("/dev/ttyS0")},
              {"/dev/ttyS0", "/dev/ttyS2", "/dev/ttyS10"}},
    OrderCase{"a USB port goes before built-in ports that sort before it",
              {builtIn("/dev/ttyS0"), builtIn("/dev/ttyS1"), usb("/dev/ttyUSB0")},
              {"/dev/ttyUSB0", "/dev/ttyS0", "/dev/ttyS1"}},
    OrderCase{"USB ports of both kinds in natural order, then the built-in ones",
              {usb("/dev/ttyUSB10"), builtIn("/dev/ttyS3"), usb("/dev/ttyACM0"), builtIn("/dev/ttyAMA0"),
               usb("/dev/ttyUSB2")},
              {"/dev/ttyACM0", "/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyAMA0", "/dev/ttyS3"}},
    OrderCase{"the kind comes from the vendor id, not the name",
              {usb("/dev/ttyS4"), builtIn("/dev/ttyUSB0")},
              {"/dev/ttyS4", "/dev/ttyUSB0"}},
    OrderCase{"a path listed twice counts once",
              {usb("/dev/ttyUSB0"), builtIn("/dev/ttyS0"), usb("/dev/ttyUSB0")},
              {"/dev/ttyUSB0", "/dev/ttyS0"}}));

// A port list of the machine, described the way Qt describes it, in search order.
class DescribedPortList : public PortList {
public:
    std::vector<std::string> ports() override { return SystemPortList::searchOrder(described); }
    std::vector<SerialPortDescription> described;
};

// A PC whose built-in port never answers: the USB board is found without
// waiting on that port, although its path sorts first.
TEST(PortSearch, UsbBoardIsFoundWithoutProbingASilentBuiltInPortListedBeforeIt)
{
    BoardBench bench;
    BoardSimulator& builtInPort = bench.add("ttyS0", [](BoardSimSettings& s) { s.silent = true; });
    BoardSimulator& board = bench.add("ttyUSB0");

    AppState state{LinkKind::Usb};
    ScriptedUser user;
    RecordingTimer timer;
    RecordingView view;
    DescribedPortList ports;
    ports.described = {builtIn(builtInPort.linkPath()), usb(board.linkPath())};
    RealExchanges real;
    UsbLinkState usb;
    UsbBoardDriver driver{usb, ports, real.exchanges, real.pump, view};
    TransferUnderTest link{driver, user, state.image, timer};

    EXPECT_TRUE(link.findBoardQuietly());

    EXPECT_EQ(usb.boardPort, board.linkPath());
    EXPECT_EQ(usb.lastPortCount, 2);
    EXPECT_EQ(board.framesReceived(), 1);
    EXPECT_EQ(builtInPort.framesReceived(), 0) << "the silent built-in port was probed before the board";
}

} // namespace
} // namespace pager
