// The window programs' command line: --version and --help answered before
// any window (and before Qt has taken its own options out), anything else
// refused with a message once Qt has.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

namespace pager {
namespace {

const ProgramIdentity kUsbProgram{"pager-programmer", "5.13", LinkKind::Usb};
const ProgramIdentity kLptProgram{"pager-programmer-lpt", "5.13", LinkKind::Lpt};

struct CommandLineCase {
    const char* what;
    QStringList arguments; // without the program name
    QtOptions qt;
    std::optional<int> exitCode;
    std::string out;      // the whole output, or its start when it ends in "..."
    std::string errStart; // the start of the message
};

void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.what; }

class WindowProgramCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(WindowProgramCommandLine, AnswersOrOpensTheWindow)
{
    const CommandLineCase& c = GetParam();
    std::ostringstream out;
    std::ostringstream err;
    const QStringList arguments = QStringList{"/usr/bin/pager-programmer"} + c.arguments;

    EXPECT_EQ(answerCommandLine(arguments, kUsbProgram, c.qt, out, err), c.exitCode);

    const std::string prefix = "...";
    if (c.out.size() > 3 && c.out.ends_with(prefix))
        EXPECT_TRUE(out.str().starts_with(c.out.substr(0, c.out.size() - 3))) << out.str();
    else
        EXPECT_EQ(out.str(), c.out);
    EXPECT_TRUE(err.str().starts_with(c.errStart)) << err.str();
    EXPECT_EQ(err.str().empty(), c.errStart.empty()) << err.str();
}

constexpr auto kBefore = QtOptions::StillPresent;
constexpr auto kAfter = QtOptions::Removed;

INSTANTIATE_TEST_SUITE_P(Cases, WindowProgramCommandLine, ::testing::Values(
    CommandLineCase{"no arguments open the window", {}, kAfter, std::nullopt, "", ""},
    CommandLineCase{"--version", {"--version"}, kBefore, 0, "pager-programmer 5.13\n", ""},
    CommandLineCase{"-v", {"-v"}, kBefore, 0, "pager-programmer 5.13\n", ""},
    CommandLineCase{"--help", {"--help"}, kBefore, 0, "Usage: pager-programmer [options]\n...", ""},
    CommandLineCase{"-h after Qt's options", {"-h"}, kAfter, 0, "Usage: pager-programmer [options]\n...", ""},
    CommandLineCase{"--version among Qt's options", {"-platform", "offscreen", "--version"}, kBefore, 0,
                    "pager-programmer 5.13\n", ""},
    CommandLineCase{"Qt's -reverse is no -v", {"-reverse"}, kBefore, std::nullopt, "", ""},
    CommandLineCase{"an unknown option waits for Qt", {"--verison"}, kBefore, std::nullopt, "", ""},
    CommandLineCase{"an unknown option is refused", {"--verison"}, kAfter, 2, "",
                    "pager-programmer: Unknown option 'verison'."},
    CommandLineCase{"a file name is refused", {"pager.tbl"}, kAfter, 2, "",
                    "pager-programmer: takes no arguments, not \"pager.tbl\"."}));

TEST(WindowProgramHelp, SaysWhichBoardEachProgramDrivesAndListsItsOptions)
{
    std::ostringstream usb;
    std::ostringstream lpt;
    std::ostringstream err;
    ASSERT_EQ(answerCommandLine({"x", "--help"}, kUsbProgram, QtOptions::StillPresent, usb, err), 0);
    ASSERT_EQ(answerCommandLine({"x", "--help"}, kLptProgram, QtOptions::StillPresent, lpt, err), 0);

    EXPECT_TRUE(lpt.str().starts_with("Usage: pager-programmer-lpt [options]\n")) << lpt.str();
    EXPECT_NE(usb.str().find("USB programming board"), std::string::npos) << usb.str();
    EXPECT_NE(usb.str().find("PAGER_PROGRAMMER_PORTS"), std::string::npos) << usb.str();
    EXPECT_NE(lpt.str().find("parallel-port programming board"), std::string::npos) << lpt.str();
    for (const std::string& text : {usb.str(), lpt.str()}) {
        EXPECT_NE(text.find("--version"), std::string::npos) << text;
        EXPECT_NE(text.find("--help"), std::string::npos) << text;
    }
}

} // namespace
} // namespace pager
