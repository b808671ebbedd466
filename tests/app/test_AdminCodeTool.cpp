// pager-admin-code as an administrator runs it: the code on standard input,
// the settings lines on standard output.
#include "app/AccessCodeHash.h"
#include "app/AccessCodeSettings.h"

#include "AppTestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace pager {
namespace {

using namespace pager::testing;

struct ToolRun {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

ToolRun runTool(const QByteArray& input, const QStringList& arguments = {})
{
    QProcess tool;
    tool.start(PAGER_ADMIN_CODE_BINARY, arguments);
    ToolRun run;
    if (!tool.waitForStarted())
        return run;
    tool.write(input);
    tool.closeWriteChannel();
    tool.waitForFinished(-1);
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.output = tool.readAllStandardOutput();
    run.errors = tool.readAllStandardError();
    return run;
}

TEST(AdminCodeToolTest, PrintsSettingsLinesThatAcceptTheCodeInAnyCase)
{
    const ToolRun run = runTool("nEw-code7\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(run.output.toUpper().contains("NEW-CODE7")) << "only the hash is printed";

    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("pager-programmer.conf");
    writeText(file, run.output);
    const SettingsAccessCode code({file});
    EXPECT_TRUE(code.matches("NEW-CODE7"));
    EXPECT_FALSE(code.matches("NEW-CODE"));
}

TEST(AdminCodeToolTest, TakesTheLineWithoutItsWindowsLineEnd)
{
    const ToolRun run = runTool("abc\r\n");
    ASSERT_EQ(run.exitCode, 0);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("pager-programmer.conf");
    writeText(file, run.output);
    EXPECT_TRUE(SettingsAccessCode({file}).matches("ABC"));
}

TEST(AdminCodeToolTest, RefusesNoCodeAndAnyArgument)
{
    const ToolRun empty = runTool("");
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.output.isEmpty());

    const ToolRun argument = runTool("abc\n", {"abc"});
    EXPECT_EQ(argument.exitCode, 2);
    EXPECT_TRUE(argument.output.isEmpty());
    EXPECT_TRUE(argument.errors.contains("standard input"));
}

TEST(AdminCodeToolTest, AnswersHelpAndVersion)
{
    const ToolRun help = runTool("", {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.startsWith("usage: pager-admin-code")) << help.output.toStdString();
    const ToolRun version = runTool("", {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, QByteArray("pager-admin-code " PAGER_VERSION "\n"));
}

// pager-admin-code at its prompt on a pseudo-terminal, the way an
// administrator meets it: the terminal's echo is off while the code is typed
// and back on however the program ends.
struct PromptEnd {
    const char* name;
    const char* typed;  // what the keyboard sends at the prompt
    int signalToSend;   // sent with kill() when nothing is typed
    int endingSignal;   // the signal that ends the program; 0: it exits normally
};

void PrintTo(const PromptEnd& c, std::ostream* os) { *os << c.name; }

class AdminCodePromptTest : public ::testing::TestWithParam<PromptEnd> {};

TEST_P(AdminCodePromptTest, TheTerminalEchoesAgainAfterwards)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slavePath = ::ptsname(master);
    const int slave = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
    ASSERT_TRUE(before.c_lflag & ECHO);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The pseudo-terminal is the program's controlling terminal, as a
        // login's is, so that Ctrl+C and Ctrl+\ reach it as signals.
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
        ::dup2(slave, STDIN_FILENO);
        ::dup2(slave, STDOUT_FILENO);
        ::dup2(slave, STDERR_FILENO);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore); // Ctrl+\ would leave a core file
        ::execl(PAGER_ADMIN_CODE_BINARY, PAGER_ADMIN_CODE_BINARY, static_cast<char*>(nullptr));
        ::_exit(127);
    }

    // Waits for the prompt; the echo is off by then.
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (seen.find("Access code: ") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd watch{master, POLLIN, 0};
        if (::poll(&watch, 1, 100) > 0) {
            char buffer[256];
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got > 0)
                seen.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ASSERT_NE(seen.find("Access code: "), std::string::npos) << seen;
    termios prompting{};
    ASSERT_EQ(::tcgetattr(slave, &prompting), 0);
    EXPECT_FALSE(prompting.c_lflag & ECHO) << "the code is not shown while typed";

    const PromptEnd& end = GetParam();
    if (*end.typed)
        ASSERT_EQ(::write(master, end.typed, std::strlen(end.typed)), static_cast<ssize_t>(std::strlen(end.typed)));
    else
        ::kill(child, end.signalToSend);

    int status = 0;
    // The master is read meanwhile, so that the program's output never fills the terminal.
    while (::waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd watch{master, POLLIN, 0};
        if (::poll(&watch, 1, 50) > 0) {
            char buffer[512];
            [[maybe_unused]] const ssize_t got = ::read(master, buffer, sizeof buffer);
        }
    }
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "pager-admin-code did not end";
    }
    if (end.endingSignal) {
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), end.endingSignal);
    } else {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    termios after{};
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    EXPECT_TRUE(after.c_lflag & ECHO) << "the echo is back on";
    ::close(slave);
    ::close(master);
}

INSTANTIATE_TEST_SUITE_P(Ends, AdminCodePromptTest,
                         ::testing::Values(PromptEnd{"Enter", "abc\n", 0, 0}, PromptEnd{"CtrlC", "\x03", 0, SIGINT},
                                           PromptEnd{"CtrlBackslash", "\x1c", 0, SIGQUIT},
                                           PromptEnd{"Sigterm", "", SIGTERM, SIGTERM},
                                           PromptEnd{"HangUp", "", SIGHUP, SIGHUP}),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
} // namespace pager
