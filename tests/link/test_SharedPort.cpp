// One board's port wanted by two users: the device lock under two names, a
// busy port that is not a lost board, and a board that comes back on the
// port it was lost from. Real serial ports on the simulated board.
#include "LinkTestSupport.h"

#include "link/PresenceMonitor.h"
#include "link/usb/UsbBoardDriver.h"
#include "platform/DeviceLock.h"
#include "support/ScriptedUser.h"
#include "support/TransferUnderTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

namespace pager {
namespace {

using namespace pager::testing;
using ::testing::HasSubstr;

// Every holder in these tests is this process, so busy messages are expected to name its own pid.
const std::string kThisProcess = "process " + std::to_string(::getpid());

// Lock files in a folder of the test's own, and a second name for the board.
class SharedPortTest : public ::testing::Test {
protected:
    // alias is a symlink to the device path, giving the same device a second name for the locks to
    // see through.
    void SetUp() override
    {
        ASSERT_TRUE(m_locks.isValid());
        board = &bench.add("board");
        alias = bench.path("pager-board");
        std::filesystem::create_symlink(board->devicePath(), alias);
    }

    std::string lockFolder() const { return m_locks.path().toStdString(); }

    BoardBench bench;
    BoardSimulator* board = nullptr;
    std::string alias;

private:
    // The temporary folder is removed together with the fixture, so no lock file outlives a test.
    QTemporaryDir m_locks;
};

// Two descriptors reach one device by two names.
TEST_F(SharedPortTest, TheDeviceLockHoldsUnderEveryNameOfTheDevice)
{
    const int first = ::open(board->linkPath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const int second = ::open(alias.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);

    {
        // held and other end at the closing brace; destroying held must free the device for after.
        DeviceLock held{lockFolder()};
        ASSERT_EQ(held.lock(first, board->linkPath()), DeviceLock::Result::Locked) << held.reason();
        // The lock file name comes from the device path even though the lock was taken through
        // linkPath, so every name of the device meets the same file.
        EXPECT_EQ(held.lockFilePath(), deviceLockFileName(lockFolder(), board->devicePath()));
        // The lock file records the pid of its holder.
        EXPECT_EQ(lockFileHolder(held.lockFilePath()), ::getpid());

        DeviceLock other{lockFolder()};
        EXPECT_EQ(other.lock(second, alias), DeviceLock::Result::Held);
        EXPECT_EQ(other.lock(second, board->devicePath()), DeviceLock::Result::Held);
    }
    DeviceLock after{lockFolder()};
    EXPECT_EQ(after.lock(second, alias), DeviceLock::Result::Locked) << "a released lock frees the device";
    EXPECT_TRUE(std::filesystem::exists(after.lockFilePath()));
    after.release();
    EXPECT_FALSE(std::filesystem::exists(deviceLockFileName(lockFolder(), board->devicePath())))
        << "the lock file goes with its holder";
    ::close(first);
    ::close(second);
}

// flock(LOCK_UN) drops held's descriptor lock and leaves only its lock file. The refusal below
// therefore comes from that file alone, and the reason names its path.
TEST_F(SharedPortTest, TheLockFileAloneRefusesASecondUser)
{
    // A program that reaches the device by another node (its descriptor not
    // shared) still meets the lock file of the resolved path.
    const int device = ::open(board->linkPath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(device, 0);
    DeviceLock held{lockFolder()};
    ASSERT_EQ(held.lock(device, board->linkPath()), DeviceLock::Result::Locked);
    ::flock(device, LOCK_UN);

    const int again = ::open(alias.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(again, 0);
    DeviceLock other{lockFolder()};
    EXPECT_EQ(other.lock(again, alias), DeviceLock::Result::Held);
    EXPECT_THAT(other.reason(), HasSubstr(held.lockFilePath()));
    ::close(again);
    held.release();
    ::close(device);
}

// The file holds a pid the test treats as belonging to a process that is gone, so locking must
// succeed in spite of the file.
TEST_F(SharedPortTest, ALockFileLeftByAKilledProgramDoesNotHoldTheDevice)
{
    const std::string stale = deviceLockFileName(lockFolder(), board->devicePath());
    {
        std::ofstream leftOver(stale);
        leftOver << "999999\n";
    }
    // Left by another user: only readable for this one (root reads it anyway).
    ASSERT_EQ(::chmod(stale.c_str(), 0444), 0);
    const int device = ::open(alias.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(device, 0);
    DeviceLock lock{lockFolder()};
    EXPECT_EQ(lock.lock(device, alias), DeviceLock::Result::Locked) << lock.reason();
    lock.release();
    ::close(device);
}

// The adapters open ports with locks in the test's folder; the failed second open reports Busy and
// lists this process as the holder.
TEST_F(SharedPortTest, ASecondOpenUnderAnotherNameIsBusyAndNamesTheHolder)
{
    QSerialPortAdapter first{lockFolder()};
    QSerialPortAdapter second{lockFolder()};
    ASSERT_TRUE(first.open(board->linkPath()));

    EXPECT_FALSE(second.open(alias)) << "one device, two names: one user at a time, root included";
    EXPECT_EQ(second.lastOpenError().kind, PortOpenError::Kind::Busy);
    ASSERT_FALSE(second.lastOpenError().holders.empty());
    EXPECT_EQ(second.lastOpenError().holders.front().pid, ::getpid());
    EXPECT_FALSE(second.isOpen());

    EXPECT_TRUE(first.close());
    EXPECT_TRUE(second.open(alias)) << "the port is free again once its holder closed it";
}

// Members are built in declaration order: driver uses state, portList, real and view declared
// above it, and link uses driver and image. real is given the lock folder, so the driver's opens
// use the test's locks.
struct DriverUnderTest {
    DriverUnderTest(const std::string& ports, const std::string& lockFolder) : portList(ports), real(lockFolder) {}

    UsbLinkState state;
    ScriptedUser user;
    RecordingTimer timer;
    RecordingView view;
    SystemPortList portList;
    RealExchanges real;
    UsbBoardDriver driver{state, portList, real.exchanges, real.pump, view};
    EepromImage image;
    TransferUnderTest link{driver, user, image, timer};
    RecordingProgress progress;
};

// The window knows the board by its alias, while the other program holds the device through
// linkPath.
TEST_F(SharedPortTest, ATransferOnAPortHeldElsewhereIsBusyAndKeepsTheBoard)
{
    DriverUnderTest window{alias, lockFolder()};
    ASSERT_TRUE(window.link.findBoardQuietly());

    QSerialPortAdapter otherProgram{lockFolder()};
    ASSERT_TRUE(otherProgram.open(board->linkPath()));

    const TransferResult read = window.link.readImage(0, 255, window.progress);
    EXPECT_EQ(read.outcome, TransferOutcome::PortBusy);
    EXPECT_EQ(read.message, "Read error!");
    EXPECT_THAT(read.details, HasSubstr("The port is in use by " + kThisProcess));
    // The user is shown the busy details exactly once, and they match the returned details.
    ASSERT_EQ(window.user.details().size(), 1U);
    EXPECT_EQ(window.user.details().front(), read.details);
    EXPECT_EQ(window.state.boardPort, alias) << "a busy port is not a lost board";
    EXPECT_TRUE(window.view.shown.empty()) << "the status line stays as it was";

    EepromImage written = window.image;
    const TransferResult write = window.link.writeImage(written, 0, 255, window.progress);
    EXPECT_EQ(write.outcome, TransferOutcome::PortBusy) << "the write's opening read of the serial-number area";
    EXPECT_THAT(write.details, HasSubstr("in use by " + kThisProcess));

    // After the other program closes, a plain read succeeds on the same boardPort, with no new
    // search.
    ASSERT_TRUE(otherProgram.close());
    EXPECT_EQ(window.link.readImage(0, 255, window.progress).outcome, TransferOutcome::Ok)
        << "the same board, as soon as the port is free";
}

// The port is held during the search, so findBoard fails and shows one message to the user naming
// the alias and the holder.
TEST_F(SharedPortTest, TheMonitorAsksAgainAtAPortThatWasHeldDuringTheSearch)
{
    DriverUnderTest window{alias, lockFolder()};
    PresenceMonitor monitor{window.driver, window.state, window.portList, window.timer, window.view};

    QSerialPortAdapter otherProgram{lockFolder()};
    ASSERT_TRUE(otherProgram.open(board->linkPath()));
    EXPECT_FALSE(window.link.findBoard());
    ASSERT_EQ(window.user.shown().size(), 1U);
    EXPECT_THAT(window.user.shown().front().text,
                HasSubstr("The port " + alias + " is in use by " + kThisProcess));

    // The port count has not changed, so only the recheck of the held port can connect: it fails
    // while the port is held and succeeds once it is free.
    monitor.tick();
    EXPECT_EQ(window.view.shown.back(), "disconnected") << "still held";
    ASSERT_TRUE(otherProgram.close());
    monitor.tick();
    EXPECT_EQ(window.view.shown.back(), "connected") << "the window connects once the port is free";
    EXPECT_EQ(window.state.boardPort, alias);
}

TEST_F(SharedPortTest, ABoardLostInATransferIsFoundAgainWhenItsPortIsBackAtTheNextTick)
{
    const std::string path = bench.path("dropping");
    DriverUnderTest window{path, lockFolder()};
    PresenceMonitor monitor{window.driver, window.state, window.portList, window.timer, window.view};

    // With pacing off, the board drops after two frames, in the middle of the read.
    BoardSimSettings settings = BoardSimSettings::defaults(path);
    settings.pacing = false;
    settings.unplugAfter = 2; // the board query and the model read
    auto dropping = std::make_unique<BoardSimulator>(settings);
    dropping->start();
    ASSERT_TRUE(window.link.findBoardQuietly());

    EXPECT_EQ(window.link.readImage(0, 255, window.progress).outcome, TransferOutcome::BoardLost);
    EXPECT_FALSE(window.state.hasBoard());

    // Plugged in again before the monitor looked: as many ports as before.
    dropping = std::make_unique<BoardSimulator>(BoardSimSettings::defaults(path));
    dropping->start();
    // The port count is the same as before the loss, so the connection comes from asking the lost
    // port alone, which costs the new board exactly one frame.
    monitor.tick();
    EXPECT_EQ(window.view.shown.back(), "connected") << "no second unplug needed";
    EXPECT_EQ(window.state.boardPort, path);
    EXPECT_EQ(dropping->framesReceived(), 1) << "only the lost board's port is asked";
}

} // namespace
} // namespace pager
