// pager-admin-code: makes the settings lines that hold a new administrator
// access code. The code is read from standard input (never from the command
// line, where other users could see it in the process list); the lines go to
// standard output, ready for pager-programmer.conf.
#include "app/AccessCodeHash.h"
#include "operations/AdminLogin.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char kUsage[] =
    "usage: pager-admin-code < code-file\n"
    "       pager-admin-code            (asks for the code without showing it)\n"
    "Reads the new access code from standard input and prints the settings\n"
    "lines for pager-programmer.conf. The code is never taken as an argument.\n";

// Switches the terminal's echo off while the code is typed, and back on.
class HiddenInput {
public:
    HiddenInput()
    {
        if (::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &m_saved) == 0) {
            termios quiet = m_saved;
            quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
            m_hidden = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
            std::cerr << "Access code: " << std::flush;
        }
    }
    ~HiddenInput()
    {
        if (m_hidden) {
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
            std::cerr << '\n';
        }
    }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;

private:
    termios m_saved{};
    bool m_hidden = false;
};

} // namespace

int main(int argc, char**)
{
    if (argc > 1) {
        std::cerr << kUsage;
        return 2;
    }
    std::string typed;
    {
        const HiddenInput hidden;
        std::getline(std::cin, typed);
    }
    if (!typed.empty() && typed.back() == '\r')
        typed.pop_back();
    if (typed.empty()) {
        std::cerr << "pager-admin-code: no code on standard input\n";
        return 1;
    }
    const auto record = pager::makeAccessCodeRecord(pager::upperCaseCode(typed));
    std::cout << pager::accessCodeSettingsText(record).toStdString() << std::flush;
    return std::cout ? 0 : 1;
}
