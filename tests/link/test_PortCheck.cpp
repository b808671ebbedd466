// The port check (Help > Check Ports, pagerctl ports) over the real serial
// port against simulated boards, and the start-up warning's line on ports the
// user may not open.
#include "LinkTestSupport.h"

#include "link/usb/PortCheck.h"
#include "link/usb/UsbBoardDriver.h"
#include "support/TransferUnderTest.h"
#include "platform/DeviceAccess.h"
#include "platform/SystemPortInspector.h"
#include "support/ScriptedUser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace pager {
namespace {

using namespace pager::testing;
using ::testing::HasSubstr;

// The real serial port, except that opening one of the `refused` paths fails
// with `refusal`, as a port the system will not give to this user does.
class RefusingPort final : public SerialPort {
public:
    bool open(const std::string& port) override
    {
        if (refused.contains(port)) {
            m_refusedLast = true;
            return false;
        }
        m_refusedLast = false;
        return real.open(port);
    }
    PortOpenError lastOpenError() const override { return m_refusedLast ? refusal : real.lastOpenError(); }
    bool isOpen() const override { return real.isOpen(); }
    bool discard() override { return real.discard(); }
    bool write(std::span<const Byte> bytes) override { return real.write(bytes); }
    int bytesWaiting() override { return real.bytesWaiting(); }
    int read(std::span<Byte> into) override { return real.read(into); }
    int readByte() override { return real.readByte(); }
    bool close() override { return real.close(); }
    void waitForBytes(std::chrono::milliseconds maxWait) override { real.waitForBytes(maxWait); }

    QSerialPortAdapter real;
    std::set<std::string> refused;
    PortOpenError refusal{PortOpenError::Kind::NoPermission, "dialout", GroupMembership::NotMember,
                          "Permission denied", true, {}};

private:
    bool m_refusedLast = false;
};

class PortCheckTest : public ::testing::Test {
protected:
    PortCheckReport check(const std::vector<std::string>& paths)
    {
        return checkPorts(paths, exchanges, inspector);
    }

    BoardBench bench;
    RefusingPort port;
    SteadyClock clock;
    QtEventPump pump;
    BoardExchanges exchanges{port, clock, pump};
    SystemPortInspector inspector;
};

TEST_F(PortCheckTest, TellsTheBoardFromAPortThatOpensWithoutOne)
{
    BoardSimulator& quiet = bench.add("quiet", [](BoardSimSettings& s) { s.silent = true; });
    BoardSimulator& board = bench.add("board");

    const PortCheckReport report = check({quiet.linkPath(), board.linkPath()});

    ASSERT_EQ(report.ports.size(), 2u);
    EXPECT_EQ(report.ports[0].state, PortState::NoBoard);
    EXPECT_EQ(report.ports[1].state, PortState::BoardAnswers);
    EXPECT_FALSE(port.isOpen());
    const std::string text = formatPortCheck(report);
    EXPECT_THAT(text, HasSubstr(quiet.linkPath() + " - no description\n  Opens, but no programming board answers.\n"));
    EXPECT_THAT(text, HasSubstr("The programming board is on " + board.linkPath() + "."));
}

TEST_F(PortCheckTest, APathWhoseDeviceIsGoneHasVanished)
{
    BoardSimulator& pulled = bench.add("pulled");
    pulled.unplug();

    const PortCheckReport report = check({pulled.linkPath(), bench.path("never-there")});

    ASSERT_EQ(report.ports.size(), 2u);
    EXPECT_EQ(report.ports[0].state, PortState::Vanished);
    EXPECT_EQ(report.ports[1].state, PortState::Vanished);
    EXPECT_THAT(formatPortCheck(report), HasSubstr("Vanished: listed, but the device is gone"));
    EXPECT_THAT(formatPortCheck(report), HasSubstr("No programming board answers on any port."));
}

TEST_F(PortCheckTest, APortHeldOpenElsewhereIsBusyAndItsHolderIsNamed)
{
    BoardSimulator& board = bench.add("board");
    QSerialPortAdapter holder;
    ASSERT_TRUE(holder.open(board.linkPath()));

    const PortCheckReport report = check({board.linkPath()});

    ASSERT_EQ(report.ports.size(), 1u);
    const PortFinding& finding = report.ports[0];
    EXPECT_EQ(finding.state, PortState::Busy);
    std::vector<int> pids;
    for (const PortHolder& h : finding.holders)
        pids.push_back(h.pid);
    EXPECT_THAT(pids, ::testing::Contains(static_cast<int>(::getpid())));
    EXPECT_THAT(formatPortCheck(report), HasSubstr("Busy: held by process " + std::to_string(::getpid())));
}

TEST_F(PortCheckTest, APortRefusedForPermissionNamesItsGroupAndTheFix)
{
    BoardSimulator& board = bench.add("board");
    port.refused = {board.linkPath()};

    const PortCheckReport report = check({board.linkPath()});

    ASSERT_EQ(report.ports.size(), 1u);
    EXPECT_EQ(report.ports[0].state, PortState::NoPermission);
    EXPECT_THAT(formatPortCheck(report),
                HasSubstr("  No permission to open " + board.linkPath()
                          + ": it belongs to the group dialout. Join it with \"sudo usermod -aG dialout $USER\", "
                            "then log out and in again (a new group counts only from a new login).\n"));
}

// A device this user may not open, as a user without root rights meets it.
TEST_F(PortCheckTest, ADeviceWithoutPermissionIsRefusedForPermission)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may open any device";
    BoardSimulator& board = bench.add("board");
    ASSERT_EQ(::chmod(board.devicePath().c_str(), 0), 0);

    const PortCheckReport report = check({board.linkPath()});

    ::chmod(board.devicePath().c_str(), 0620);
    ASSERT_EQ(report.ports.size(), 1u);
    EXPECT_EQ(report.ports[0].state, PortState::NoPermission);
    EXPECT_EQ(report.ports[0].openError.group, deviceGroupName(board.devicePath()).value_or("?"));
}

struct AdviceCase {
    const char* name;
    std::vector<std::string> ports;
    std::string group;
    GroupMembership membership;
    bool groupMayReadWrite; // the device's group bits
    std::string expected;
};

class NoPermissionAdviceTest : public ::testing::TestWithParam<AdviceCase> {};

TEST_P(NoPermissionAdviceTest, SaysWhatToDo)
{
    const AdviceCase& c = GetParam();
    PortOpenError refusal{PortOpenError::Kind::NoPermission, c.group, c.membership, "Permission denied",
                          c.groupMayReadWrite, {}};
    EXPECT_EQ(noPermissionAdvice(c.ports, refusal), c.expected);
}

// Names no group to join and explains the udev rule instead.
const std::string kUdev =
    " Ask the administrator to install the udev rule that comes with the program, which gives the board to the "
    "group dialout with read and write: put 60-pager-programmer.rules (in /usr/share/pager-programmer/udev, or "
    "packaging/ in the sources) with the board's USB ids into /etc/udev/rules.d/, run \"sudo udevadm control "
    "--reload\" and \"sudo udevadm trigger\", and join dialout if you are not in it.";

// The privileged group is not even named.
std::string tooMuch(const std::string&)
{
    return "No permission to open /dev/ttyUSB0: the group it belongs to gives far more than this device, so it "
           "is not one to join." + kUdev;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoPermissionAdviceTest,
    ::testing::Values(
        AdviceCase{"NotInTheGroup", {"/dev/ttyUSB0", "/dev/ttyACM0"}, "dialout", GroupMembership::NotMember, true,
                   "No permission to open /dev/ttyUSB0 and /dev/ttyACM0: it belongs to the group dialout. Join "
                   "it with \"sudo usermod -aG dialout $USER\", then log out and in again (a new group counts "
                   "only from a new login)."},
        AdviceCase{"AnotherDeviceGroup", {"/dev/ttyUSB0"}, "uucp", GroupMembership::Unknown, true,
                   "No permission to open /dev/ttyUSB0: it belongs to the group uucp. Join it with \"sudo usermod "
                   "-aG uucp $USER\", then log out and in again (a new group counts only from a new login)."},
        AdviceCase{"AddedAfterThisLogin", {"/dev/ttyUSB0"}, "dialout", GroupMembership::NeedsNewLogin, true,
                   "No permission to open /dev/ttyUSB0: you were added to its group dialout after this login "
                   "began; log out and in again (a new group counts only from a new login)."},
        AdviceCase{"InTheGroupAlready", {"/dev/ttyUSB0"}, "dialout", GroupMembership::Member, false,
                   "No permission to open /dev/ttyUSB0, although you are in its group dialout: the device does "
                   "not let its group read and write it." + kUdev},
        // root:dialout 0600: the group may not use it, so joining would not help.
        AdviceCase{"GroupBitsGiveNoReadWrite", {"/dev/ttyUSB0"}, "dialout", GroupMembership::NotMember, false,
                   "No permission to open /dev/ttyUSB0: its group dialout may not read and write it either, so "
                   "joining the group would not help." + kUdev},
        AdviceCase{"AddedButGroupBitsGiveNothing", {"/dev/ttyUSB0"}, "dialout", GroupMembership::NeedsNewLogin,
                   false,
                   "No permission to open /dev/ttyUSB0: its group dialout may not read and write it either, so "
                   "joining the group would not help." + kUdev},
        // A device only root may open: never "join root".
        AdviceCase{"Root", {"/dev/ttyUSB0"}, "root", GroupMembership::NotMember, false, tooMuch("root")},
        AdviceCase{"RootEvenWithGroupBits", {"/dev/ttyUSB0"}, "root", GroupMembership::NotMember, true,
                   tooMuch("root")},
        AdviceCase{"Sudo", {"/dev/ttyUSB0"}, "sudo", GroupMembership::NotMember, true, tooMuch("sudo")},
        AdviceCase{"Adm", {"/dev/ttyUSB0"}, "adm", GroupMembership::NotMember, true, tooMuch("adm")},
        AdviceCase{"Disk", {"/dev/ttyUSB0"}, "disk", GroupMembership::NotMember, true, tooMuch("disk")},
        AdviceCase{"Shadow", {"/dev/ttyUSB0"}, "shadow", GroupMembership::NeedsNewLogin, true, tooMuch("shadow")},
        AdviceCase{"Wheel", {"/dev/ttyUSB0"}, "wheel", GroupMembership::Unknown, true, tooMuch("wheel")},
        AdviceCase{"Tty", {"/dev/ttyUSB0"}, "tty", GroupMembership::NotMember, true, tooMuch("tty")},
        // A group the system has no name for is given by its number.
        AdviceCase{"GroupWithoutAName", {"/dev/ttyUSB0"}, "54321", GroupMembership::NotMember, true,
                   tooMuch("54321")},
        AdviceCase{"GroupUnknown", {"/dev/ttyUSB0"}, "", GroupMembership::Unknown, false,
                   "No permission to open /dev/ttyUSB0." + kUdev}),
    [](const ::testing::TestParamInfo<AdviceCase>& test) { return std::string(test.param.name); });

TEST(PortCheckAdvice, NoPrivilegedGroupIsEverRecommended)
{
    for (const char* group : {"root", "sudo", "admin", "wheel", "adm", "disk", "shadow", "kmem", "tty", "docker",
                              "lxd", "0", "", "1000"})
        EXPECT_FALSE(groupGrantsOnlyDevices(group)) << group;
    for (const char* group : {"dialout", "uucp", "plugdev", "pager"})
        EXPECT_TRUE(groupGrantsOnlyDevices(group)) << group;
}

TEST(PortCheckFormat, ShowsDescriptionAndUsbIdentifiersAndWhereTheListCameFrom)
{
    PortCheckReport report;
    report.portsVariable = "/dev/ttyUSB0";
    PortFinding finding;
    finding.path = "/dev/ttyUSB0";
    finding.identity = {"FT232R USB UART", "FTDI", 0x0403, 0x6001};
    finding.state = PortState::CannotOpen;
    finding.openError.reason = "Input/output error";
    report.ports.push_back(finding);

    EXPECT_EQ(formatPortCheck(report),
              "Serial ports searched for the programming board (PAGER_PROGRAMMER_PORTS=/dev/ttyUSB0):\n"
              "\n"
              "/dev/ttyUSB0 - FT232R USB UART, FTDI, USB 0403:6001\n"
              "  Cannot be opened: Input/output error.\n"
              "\n"
              "No programming board answers on any port.\n");
}

TEST(PortCheckFormat, SaysSoWhenNoPortIsListed)
{
    EXPECT_THAT(formatPortCheck({}), HasSubstr("none: the system lists no serial port"));
}

// The machine's answers about a device file.
class DeviceAccessTest : public ::testing::Test {
protected:
    std::string file(const std::string& name)
    {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path) << "x";
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(DeviceAccessTest, AFileOfTheUsersOwnGroupIsTheirs)
{
    const std::string path = file("mine");
    EXPECT_EQ(deviceGroupMembership(path), GroupMembership::Member);
    EXPECT_TRUE(deviceGroupName(path).has_value());
}

TEST_F(DeviceAccessTest, AGroupWithoutANameIsGivenByItsNumber)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file away to another group";
    const std::string path = file("theirs");
    ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), 54321), 0);
    EXPECT_EQ(deviceGroupName(path), "54321");
    EXPECT_EQ(deviceGroupMembership(path), GroupMembership::NotMember);
}

TEST_F(DeviceAccessTest, TheGroupBitsSayWhetherJoiningTheGroupWouldHelp)
{
    const std::string path = file("bits");
    const struct {
        mode_t mode;
        bool groupMayReadWrite;
    } cases[] = {{0660, true}, {0600, false}, {0640, false}, {0620, false}, {0060, true}, {0666, true}};
    for (const auto& c : cases) {
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        EXPECT_EQ(groupMayReadAndWrite(path), c.groupMayReadWrite) << std::oct << c.mode;
    }
    EXPECT_FALSE(groupMayReadAndWrite(dir.filePath("gone").toStdString()));
}

TEST_F(DeviceAccessTest, TheProcessHoldingAFileIsFoundAndAGoneFileHasNone)
{
    const std::string path = file("held");
    std::ifstream held(path);
    bool everyProcessSeen = false;
    const std::vector<PortHolder> holders = processesHolding(path, everyProcessSeen);
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(holders[0].pid, ::getpid());
    EXPECT_FALSE(holders[0].command.empty());

    EXPECT_TRUE(processesHolding(dir.filePath("gone").toStdString(), everyProcessSeen).empty());
}

TEST_F(DeviceAccessTest, ARefusedOpenOfAFileThatMayBeUsedIsBusyAndOfAGoneOneNotFound)
{
    const std::string path = file("usable");
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);
        const PortOpenError denied = refusedOpen(path, "Permission denied");
        EXPECT_EQ(denied.kind, PortOpenError::Kind::NoPermission);
        EXPECT_EQ(denied.group, deviceGroupName(path).value_or("?"));
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    }
    EXPECT_EQ(refusedOpen(path, "locked").kind, PortOpenError::Kind::Busy);
    EXPECT_EQ(refusedOpen(dir.filePath("gone").toStdString(), "gone").kind, PortOpenError::Kind::NotFound);
}

// The start-up search says why a port the board may be on was not tried.
class StartupSearchTest : public ::testing::Test {
protected:
    BoardBench bench;
    AppState state{LinkKind::Usb};
    ScriptedUser user;
    RecordingTimer timer;
    RecordingView view;
    FakePortList ports;
    RefusingPort port;
    SteadyClock clock;
    QtEventPump pump;
    BoardExchanges exchanges{port, clock, pump};
    UsbLinkState usb;
    UsbBoardDriver driver{usb, ports, exchanges, pump, view};
    TransferUnderTest link{driver, user, state.image, timer};
};

TEST_F(StartupSearchTest, APortRefusedForPermissionAddsALineWithTheFix)
{
    BoardSimulator& quiet = bench.add("quiet", [](BoardSimSettings& s) { s.silent = true; });
    ports.entries = {bench.path("refused"), quiet.linkPath()};
    port.refused = {bench.path("refused")};

    EXPECT_FALSE(link.findBoard());

    EXPECT_EQ(user.texts(), std::vector<std::string>{
                                "The Programmed Board is not responding!\nNo permission to open "
                                + bench.path("refused") + ": Help > Check Ports says how to get it."});
}

TEST_F(StartupSearchTest, WithoutARefusedPortTheWarningIsTheUsualOneAndALaterSearchIsSilent)
{
    BoardSimulator& quiet = bench.add("quiet", [](BoardSimSettings& s) { s.silent = true; });
    ports.entries = {quiet.linkPath()};

    EXPECT_FALSE(link.findBoard());
    ports.entries = {bench.path("refused")};
    port.refused = {bench.path("refused")};
    EXPECT_FALSE(link.findBoardQuietly());

    EXPECT_EQ(user.texts(), std::vector<std::string>{"The Programmed Board is not responding!"});
}

TEST_F(StartupSearchTest, ABoardOnAnotherPortIsFoundWithoutAWarning)
{
    BoardSimulator& board = bench.add("board");
    ports.entries = {bench.path("refused"), board.linkPath()};
    port.refused = {bench.path("refused")};

    EXPECT_TRUE(link.findBoard());

    EXPECT_EQ(usb.boardPort, board.linkPath());
    EXPECT_TRUE(user.shown().empty());
}

} // namespace
} // namespace pager
