#include "operations/AdminLogin.h"

namespace pager {

std::string upperCaseCode(std::string_view typed)
{
    std::string code(typed);
    for (char& ch : code)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return code;
}

AdminLogin::AdminLogin(AppState& state, const AccessCodeCheck& check, UserPrompts& user)
    : m_state(state), m_check(check), m_user(user)
{
}

LoginOutcome AdminLogin::submit(std::string_view typed)
{
    if (m_check.matches(upperCaseCode(typed))) {
        m_state.adminLoggedIn = true;
        return LoginOutcome::LoggedIn;
    }
    m_user.warning(std::string(kPasswordError));
    ++m_failedTries;
    if (m_failedTries < kLoginTries)
        return LoginOutcome::TryAgain;
    m_state.adminLoggedIn = false;
    return LoginOutcome::Refused;
}

void AdminLogin::cancel() { m_state.adminLoggedIn = false; }

} // namespace pager
