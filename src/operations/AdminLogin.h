#pragma once

#include "core/AppState.h"
#include "core/UserPrompts.h"

#include <string>
#include <string_view>

namespace pager {

// Whether a code is the administrator's access code. The code itself is kept
// nowhere in the program; an implementation compares against what the
// program's settings hold.
class AccessCodeCheck {
public:
    virtual ~AccessCodeCheck() = default;
    // `code` is already in upper case (see upperCaseCode).
    virtual bool matches(const std::string& code) const = 0;
};

// No access code set: every code is refused.
class NoAccessCode final : public AccessCodeCheck {
public:
    bool matches(const std::string&) const override { return false; }
};

// The typed text as the access code is compared: its letters a to z in upper
// case, every other character as typed. Whoever stores a new code stores it
// in this form.
std::string upperCaseCode(std::string_view typed);

inline constexpr std::string_view kPasswordError = "Password Error!";
// Wrong codes after which the login dialog closes.
inline constexpr int kLoginTries = 3;

// What the login dialog does after "OK".
enum class LoginOutcome {
    LoggedIn, // close: the code was right
    TryAgain, // stay open with an empty box
    Refused,  // close: too many wrong codes
};

// The Admin login of one opening of the login dialog. The failed tries are
// counted per opening: each new opening allows three tries again.
class AdminLogin {
public:
    AdminLogin(AppState& state, const AccessCodeCheck& check, UserPrompts& user);

    // "OK" with `typed` in the box. A wrong code warns "Password Error!".
    LoginOutcome submit(std::string_view typed);

    // "Cancel": not logged in (the firmware selector, once shown, stays).
    void cancel();

    int failedTries() const { return m_failedTries; }

private:
    AppState& m_state;
    const AccessCodeCheck& m_check;
    UserPrompts& m_user;
    int m_failedTries = 0;
};

} // namespace pager
