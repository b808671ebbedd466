// The shipped access code is nowhere in the programs: not as 8-bit text and
// not as UTF-16, in any mix of case.
#include "support/AccessCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>

namespace pager {
namespace {

using namespace pager::testing;

std::string lowerCaseBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::transform(bytes.begin(), bytes.end(), bytes.begin(),
                   [](char ch) { return static_cast<char>(std::tolower(static_cast<unsigned char>(ch))); });
    return bytes;
}

std::string lowerCase(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// The text as UTF-16 (little-endian) code units.
std::string asUtf16(const std::string& text)
{
    std::string wide;
    for (char ch : text) {
        wide += ch;
        wide += '\0';
    }
    return wide;
}

class AccessCodeSecrecyTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AccessCodeSecrecyTest, TheProgramHoldsNoTraceOfTheCode)
{
    const std::string program = lowerCaseBytes(GetParam());
    ASSERT_FALSE(program.empty()) << GetParam() << " is not built";
    // The scan finds a text the program does hold, so finding nothing means something.
    ASSERT_NE(program.find("password error!"), std::string::npos);

    const std::string code = lowerCase(kShippedAccessCode);
    EXPECT_EQ(program.find(code), std::string::npos);
    EXPECT_EQ(program.find(asUtf16(code)), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Programs, AccessCodeSecrecyTest,
                         ::testing::Values(PAGER_PROGRAMMER_BINARY, PAGER_PROGRAMMER_LPT_BINARY));

TEST(AccessCodeSecrecyToolTest, TheCodeToolHoldsNoTraceOfTheCode)
{
    const std::string tool = lowerCaseBytes(PAGER_ADMIN_CODE_BINARY);
    ASSERT_FALSE(tool.empty());
    EXPECT_EQ(tool.find(lowerCase(kShippedAccessCode)), std::string::npos);
}

} // namespace
} // namespace pager
