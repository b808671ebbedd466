// Port failures a real port cannot be made to show on cue: a discard or a
// close that fails on an open port, and an error raised inside the port. Each
// is a lost board.
#include "LinkTestSupport.h"

#include "core/DefaultImage.h"
#include "link/usb/UsbBoardDriver.h"
#include "support/TransferUnderTest.h"
#include "support/ScriptedUser.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>

namespace pager {
namespace {

using namespace pager::testing;

// A serial port with a board behind it that answers every read and write at
// once from a memory, and fails where told.
class FaultyPort : public SerialPort {
public:
    bool discardFails = false;
    bool closeFails = false;
    bool writeThrows = false;
    EepromImage::Bytes memory = DefaultImage().bytes();
    int framesSent = 0;

    bool open(const std::string& port) override
    {
        m_open = !port.empty();
        return m_open;
    }
    bool isOpen() const override { return m_open; }
    bool discard() override
    {
        m_received.clear();
        return m_open && !discardFails;
    }
    bool write(std::span<const Byte> frame) override
    {
        if (writeThrows)
            throw std::runtime_error("driver error");
        ++framesSent;
        const int address = frame[13] << 8 | frame[14];
        if (frame[11] == kOperationRead) {
            const auto begin = memory.begin() + address;
            append(readReply(std::vector<Byte>(begin, begin + frame[15])));
        } else {
            std::copy(frame.begin() + 15, frame.end() - 2, memory.begin() + address);
            append(WriteAck());
        }
        return m_open;
    }
    int bytesWaiting() override { return m_open ? static_cast<int>(m_received.size()) : -1; }
    int read(std::span<Byte> into) override
    {
        std::size_t n = 0;
        for (; n < into.size() && !m_received.empty(); ++n) {
            into[n] = m_received.front();
            m_received.pop_front();
        }
        return static_cast<int>(n);
    }
    int readByte() override { return -1; }
    bool close() override
    {
        const bool wasOpen = m_open;
        m_open = false;
        return wasOpen && !closeFails;
    }
    void waitForBytes(std::chrono::milliseconds) override {}

private:
    void append(const std::vector<Byte>& bytes) { m_received.insert(m_received.end(), bytes.begin(), bytes.end()); }

    bool m_open = false;
    std::deque<Byte> m_received;
};

// Waits pass at once: the board behind the fake port has always answered.
class NoWaitPump : public EventPump {
public:
    void processPending() override {}
    void runFor(std::chrono::milliseconds) override {}
};

enum class Operation { Read, Write, WriteNewSerial, Verify };

struct FaultCase {
    const char* name;
    Operation operation;
    std::function<void(FaultyPort&)> fault;
    const char* message;
    int framesSent;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class PortFault : public ::testing::TestWithParam<FaultCase> {
protected:
    AppState state{LinkKind::Usb};
    ScriptedUser user;
    FaultyPort port;
    SteadyClock clock;
    NoWaitPump pump;
    BoardExchanges exchanges{port, clock, pump};
    FakePortList ports;
    RecordingView view;
    UsbLinkState usb;
    UsbBoardDriver driver{usb, ports, exchanges, pump, view};
    IdleTimer timer;
    TransferUnderTest transfer{driver, user, state.image, timer};
    NoProgressView progress;
};

TEST_P(PortFault, LosesTheBoard)
{
    const FaultCase& c = GetParam();
    usb.boardPort = "/dev/ttyUSB0";
    usb.lastPortCount = 5;
    ports.entries = {"/dev/ttyUSB0", "/dev/ttyS0"};
    state.image = EepromImage(port.memory);
    state.image.setCell(0, 0x77);
    const EepromImage imageBefore = state.image;
    transfer.serialPolicy = c.operation != Operation::WriteNewSerial ? SerialNumberPolicy::KeepPagerOwn
                                                                     : SerialNumberPolicy::WriteImageOwn;
    c.fault(port);

    TransferResult result;
    switch (c.operation) {
    case Operation::Read: result = transfer.readImage(0, 255, progress); break;
    case Operation::Write:
    case Operation::WriteNewSerial: result = transfer.writeImage(state.image, 0, 255, progress); break;
    case Operation::Verify: result = transfer.verifyImage(state.image, 0, 255, progress); break;
    }

    EXPECT_EQ(result.outcome, TransferOutcome::BoardLost);
    EXPECT_EQ(user.texts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(result.failed());
    EXPECT_FALSE(usb.hasBoard());
    EXPECT_EQ(usb.lastPortCount, 2);
    EXPECT_EQ(view.shown, std::vector<std::string>{"disconnected"});
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.framesSent, c.framesSent);
    if (c.operation == Operation::Read || c.operation == Operation::Verify) {
        EXPECT_EQ(state.image, imageBefore);
    }
}

void discardFails(FaultyPort& p) { p.discardFails = true; }
void closeFails(FaultyPort& p) { p.closeFails = true; }
void writeThrows(FaultyPort& p) { p.writeThrows = true; }

INSTANTIATE_TEST_SUITE_P(Cases, PortFault, ::testing::Values(
    FaultCase{"ReadWhoseDiscardFails", Operation::Read, discardFails, "Read error!", 0},
    FaultCase{"ReadWhoseCloseFails", Operation::Read, closeFails, "Read error!", 1},
    FaultCase{"ReadWhosePortRaisesAnError", Operation::Read, writeThrows, "Read error!", 0},
    // A write with a keyed-in serial number opens with the read of the model
    // name and serial area: a port fault there is a read's.
    FaultCase{"KeyedSerialWriteWhoseDiscardFails", Operation::WriteNewSerial, discardFails, "Read error!", 0},
    FaultCase{"KeyedSerialWriteWhoseCloseFails", Operation::WriteNewSerial, closeFails, "Read error!", 1},
    FaultCase{"KeyedSerialWriteWhosePortRaisesAnError", Operation::WriteNewSerial, writeThrows, "Read error!", 0},
    FaultCase{"SerialAreaReadWhoseCloseFails", Operation::Write, closeFails, "Read error!", 1},
    FaultCase{"VerifyWhoseCloseFails", Operation::Verify, closeFails, "Read error!", 2}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace pager
