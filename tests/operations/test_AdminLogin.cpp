// The Admin login below the dialog: the code compared in upper case, three
// tries per opening of the dialog, and what Cancel does.
#include "operations/AdminLogin.h"

#include "support/ScriptedUser.h"

#include <gtest/gtest.h>

namespace pager {
namespace {

using pager::testing::ScriptedUser;

// An access code kept in plain text, for the test only; records what it was asked.
class PlainCode : public AccessCodeCheck {
public:
    explicit PlainCode(std::string code) : m_code(std::move(code)) {}
    bool matches(const std::string& code) const override
    {
        asked.push_back(code);
        return code == m_code;
    }
    mutable std::vector<std::string> asked;

private:
    std::string m_code;
};

class AdminLoginTest : public ::testing::Test {
protected:
    AppState state{LinkKind::Usb};
    PlainCode code{"ZQ7"};
    ScriptedUser user;
    AdminLogin login{state, code, user};
};

TEST(UpperCaseCodeTest, RaisesOnlyTheLettersAToZ)
{
    EXPECT_EQ(upperCaseCode("zq7"), "ZQ7");
    EXPECT_EQ(upperCaseCode("zQ7 x-y"), "ZQ7 X-Y");
    EXPECT_EQ(upperCaseCode("\xc3\xa9t\xc3\xa9"), "\xc3\xa9T\xc3\xa9") << "other characters stay as typed";
    EXPECT_EQ(upperCaseCode(""), "");
}

TEST_F(AdminLoginTest, TheCodeIsAcceptedInAnyMixOfCase)
{
    EXPECT_EQ(login.submit("zQ7"), LoginOutcome::LoggedIn);
    EXPECT_TRUE(state.adminLoggedIn);
    EXPECT_EQ(code.asked, std::vector<std::string>{"ZQ7"});
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(AdminLoginTest, ThreeWrongCodesWarnEachTimeAndTheThirdClosesTheDialog)
{
    state.adminLoggedIn = true; // an earlier login of this run
    EXPECT_EQ(login.submit("zq8"), LoginOutcome::TryAgain);
    EXPECT_EQ(login.submit(""), LoginOutcome::TryAgain);
    EXPECT_TRUE(state.adminLoggedIn) << "a wrong try alone changes nothing";
    EXPECT_EQ(login.submit("ZQ"), LoginOutcome::Refused);
    EXPECT_FALSE(state.adminLoggedIn);
    EXPECT_EQ(login.failedTries(), 3);
    EXPECT_EQ(user.shown(), std::vector<ScriptedUser::Shown>(3, {ScriptedUser::Shown::Warning, "Password Error!"}));
}

TEST_F(AdminLoginTest, ARightCodeAfterTwoWrongOnesLogsIn)
{
    login.submit("a");
    login.submit("b");
    EXPECT_EQ(login.submit("zq7"), LoginOutcome::LoggedIn);
    EXPECT_TRUE(state.adminLoggedIn);
    EXPECT_EQ(login.failedTries(), 2);
}

TEST_F(AdminLoginTest, CancelLogsOutWithoutAWord)
{
    login.submit("zq7");
    login.cancel();
    EXPECT_FALSE(state.adminLoggedIn);
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(AdminLoginTest, EachOpeningHasItsOwnThreeTries)
{
    login.submit("a");
    login.submit("b");
    AdminLogin reopened(state, code, user);
    EXPECT_EQ(reopened.submit("c"), LoginOutcome::TryAgain);
    EXPECT_EQ(reopened.failedTries(), 1);
}

TEST(NoAccessCodeTest, RefusesEveryCode)
{
    AppState state(LinkKind::Usb);
    ScriptedUser user;
    const NoAccessCode none;
    AdminLogin login(state, none, user);
    EXPECT_EQ(login.submit(""), LoginOutcome::TryAgain);
    EXPECT_EQ(login.submit("ANY"), LoginOutcome::TryAgain);
    EXPECT_EQ(user.texts(), (std::vector<std::string>{"Password Error!", "Password Error!"}));
    EXPECT_FALSE(state.adminLoggedIn);
}

} // namespace
} // namespace pager
