// The ppdev port adapter where there is no usable port: the kernel's port
// folder and the device files are made up in a temporary folder.
#include "LptTestSupport.h"

#include "platform/PpdevParallelPort.h"
#include "platform/QtEventPump.h"
#include "platform/SteadyClock.h"

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace pager {
namespace {

namespace fs = std::filesystem;
using namespace pager::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A made-up /proc/sys/dev/parport and /dev in a temporary folder.
class FakeSystem {
public:
    FakeSystem()
    {
        // mkdtemp fills in the XXXXXX in place, so it needs the string's own writable buffer.
        std::string pattern = (fs::temp_directory_path() / "pager-ppdev-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
        // Group and others may read and enter the root folder, so a process that drops to another
        // user can still reach the files inside.
        fs::permissions(m_root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                    | fs::perms::others_read | fs::perms::others_exec);
        // Only the device folder is made here. The port folder appears only when a port is listed,
        // so a system with no ports has none.
        fs::create_directory(devices());
    }
    ~FakeSystem() { fs::remove_all(m_root); }
    FakeSystem(const FakeSystem&) = delete;
    FakeSystem& operator=(const FakeSystem&) = delete;

    PpdevFolders folders() const { return {portInfo(), devices()}; }
    fs::path portInfo() const { return m_root / "parport"; }
    fs::path devices() const { return m_root / "dev"; }

    // A port as the kernel lists it: "base\tbase_hi\n", in decimal.
    void listPort(const std::string& name, int base) const
    {
        fs::create_directories(portInfo() / name);
        // Writes the base and base + 0x400 in decimal, separated by a tab, on one line.
        std::ofstream(portInfo() / name / "base-addr") << base << '\t' << base + 0x400 << '\n';
    }
    // A device file that is no parallel port: it opens, but cannot be claimed.
    void addDevice(const std::string& name, fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) const
    {
        // An empty regular file stands for the device node: opening it succeeds, claiming it
        // fails.
        std::ofstream(devices() / name) << "";
        fs::permissions(devices() / name, perms);
    }

private:
    fs::path m_root;
};

struct NoPortCase {
    const char* name;
    // Shapes the fake system before the adapter is built on it.
    std::function<void(const FakeSystem&)> setUp;
    // Text that the reason from available() must contain.
    const char* reason;
    friend void PrintTo(const NoPortCase& c, std::ostream* os) { *os << c.name; }
};

class LptPpdevNoPort : public ::testing::TestWithParam<NoPortCase> {};

TEST_P(LptPpdevNoPort, IsNotAvailableAndSaysWhy)
{
    FakeSystem system;
    GetParam().setUp(system);
    // The adapter looks only at the fake folders given to it.
    PpdevParallelPort port(system.folders());

    const PortAvailability availability = port.available(888);

    EXPECT_FALSE(availability.available);
    EXPECT_THAT(availability.reason, HasSubstr(GetParam().reason));
    try {
        // Writing to an unavailable port must throw ParallelPortError with the same text that
        // available() gave.
        port.writeData(888, 252);
        ADD_FAILURE() << "a register of a missing port was written";
    } catch (const ParallelPortError& error) {
        EXPECT_EQ(error.what(), availability.reason);
    }
    EXPECT_THROW(port.readStatus(889), ParallelPortError);
    EXPECT_THROW(port.readData(888), ParallelPortError);
}

INSTANTIATE_TEST_SUITE_P(
    System, LptPpdevNoPort,
    ::testing::Values(NoPortCase{"NoParallelPortDriver", [](const FakeSystem&) {}, "parport_pc"},
                      NoPortCase{"NoPortAtThatAddress", [](const FakeSystem& s) { s.listPort("parport0", 956); },
                                 "no parallel port at address 888 (0x378)"},
                      NoPortCase{"NoPpdevDevice", [](const FakeSystem& s) { s.listPort("parport0", 888); },
                                 "load the ppdev module"},
                      NoPortCase{"PortHeldElsewhere",
                                 [](const FakeSystem& s) {
                                     s.listPort("parport0", 888);
                                     s.addDevice("parport0");
                                 },
                                 "parport0 cannot be claimed"},
                      NoPortCase{"DeviceOfTheMatchingAddress",
                                 [](const FakeSystem& s) {
                                     s.listPort("parport0", 956);
                                     s.listPort("parport1", 888);
                                     s.addDevice("parport0");
                                     s.addDevice("parport1");
                                 },
                                 "parport1 cannot be claimed"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// What `body` returns when run by a user without rights to the device (root
// passes every permission check, so a root test drops to "nobody" first).
std::string asUserWithoutRights(const std::function<std::string()>& body)
{
    // After fork the child's memory is its own, so its answer comes back through a pipe.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // 65534 serves as nobody's user and group id. The extra groups go first and setuid last,
        // because after setuid the process can no longer change its group. Exit code 2 marks a
        // failed drop.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        const std::string answer = body();
        // _exit skips destructors, so the child's copy of the FakeSystem does not remove the
        // folder the parent still uses. Exit code 3 marks a short write.
        const ssize_t written = ::write(pipeEnds[1], answer.data(), answer.size());
        ::_exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 3);
    }
    ::close(pipeEnds[1]);
    // The parent has closed its write end, so read returns 0 once the child exits and the loop
    // ends.
    std::string answer;
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        answer.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that could not drop its rights or send its whole answer fails the test here, but
    // whatever was read is still returned.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not run as another user";
    return answer;
}

TEST(LptPpdev, DeviceWithoutPermissionPointsAtTheLpGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the device is opened as another user (nobody), which only root can become";
    FakeSystem system;
    system.listPort("parport0", 888);
    // The files belong to root, so others get read and enter rights on the folders so that nobody
    // can find the port and its device.
    fs::permissions(system.portInfo(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(system.portInfo() / "parport0", fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    fs::permissions(system.devices(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    // The device stays readable and writable by its owner only, so opening it as nobody is
    // refused.
    system.addDevice("parport0", fs::perms::owner_read | fs::perms::owner_write);

    const std::string reason = asUserWithoutRights([&] {
        PpdevParallelPort port(system.folders());
        const PortAvailability availability = port.available(888);
        return availability.available ? std::string("available") : availability.reason;
    });

    EXPECT_THAT(reason, HasSubstr("no permission to open"));
    EXPECT_THAT(reason, HasSubstr("lp group"));
}

// No port at all: the search says "The Board is not responding!" once,
// keeps each address's reason, and a transfer then fails cleanly.
TEST(LptPpdev, SearchWithoutPortsFailsCleanlyWithTheReasonsKept)
{
    FakeSystem system;
    // Only 632 is listed and no device file exists. So 888 has no port, 632 needs ppdev, and 956
    // is searched as well.
    system.listPort("parport0", 632);
    PpdevParallelPort port(system.folders());
    // The real clock, event pump and sleeper are used here, the same kinds the driver gets outside
    // the tests.
    SteadyClock clock;
    QtEventPump pump;
    ThreadSleeper sleeper;
    AppState state{LinkKind::Lpt};
    ScriptedUser user;
    IdleTimer timer;
    LptBoardDriver driver(port, clock, pump, sleeper);
    TransferUnderTest link(driver, user, state.image, timer);

    EXPECT_FALSE(link.findBoard());

    EXPECT_THAT(user.texts(), ElementsAre("The Board is not responding!"));
    EXPECT_EQ(driver.portState().base, 888);
    ASSERT_EQ(driver.lastSearch().size(), 3U);
    EXPECT_THAT(driver.lastSearch()[0].reason, HasSubstr("no parallel port at address 888"));
    EXPECT_THAT(driver.lastSearch()[1].reason, HasSubstr("load the ppdev module"));

    user.clear();
    RecordingProgress progress;
    // After the failed search the base is 888, where no port exists. So verify gives BoardLost,
    // and the user sees only the read error.
    EXPECT_EQ(link.verifyImage(state.image, 0, 255, progress).outcome, TransferOutcome::BoardLost);
    EXPECT_THAT(user.texts(), ElementsAre("Read error!"));
}

} // namespace
} // namespace pager
