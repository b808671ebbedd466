// pager-admin-code: makes the settings lines that hold a new administrator
// access code. The code is read from standard input (never from the command
// line, where other users could see it in the process list); the lines go to
// standard output, ready for pager-programmer.conf.
#include "app/AccessCodeHash.h"
#include "operations/AdminLogin.h"

#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char kUsage[] =
    "usage: pager-admin-code < code-file\n"
    "       pager-admin-code            (asks for the code without showing it)\n"
    "       pager-admin-code --help | --version\n"
    "Reads the new access code from standard input and prints the settings\n"
    "lines for pager-programmer.conf (/etc/pager-programmer/pager-programmer.conf\n"
    "for the Debian package). The code is never taken as an argument.\n";

// The terminal's settings before its echo was switched off, for the signal
// handlers, which may only make async-signal-safe calls.
termios g_savedTerminal{};
volatile sig_atomic_t g_echoOff = 0;

void restoreTerminal()
{
    if (g_echoOff) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
        g_echoOff = 0;
    }
}

// Ctrl+C, Ctrl+\, SIGTERM or a closed terminal at the prompt: the echo comes
// back on, then the signal ends the program as it would have.
void onEndingSignal(int signalNumber)
{
    if (g_echoOff) {
        restoreTerminal();
        const char newline = '\n';
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, &newline, 1);
    }
    std::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

// Switches the terminal's echo off while the code is typed, and back on at
// the end of the prompt or when a signal ends the program there.
class HiddenInput {
public:
    HiddenInput()
    {
        if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &g_savedTerminal) != 0)
            return;
        struct sigaction action {};
        action.sa_handler = onEndingSignal;
        sigemptyset(&action.sa_mask);
        for (const int s : kEndingSignals)
            ::sigaction(s, &action, nullptr);
        termios quiet = g_savedTerminal;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        g_echoOff = 1;
        if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0)
            g_echoOff = 0;
        std::cerr << "Access code: " << std::flush;
    }
    ~HiddenInput()
    {
        const bool wasHidden = g_echoOff != 0;
        restoreTerminal();
        if (wasHidden)
            std::cerr << '\n';
    }
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << kUsage << std::flush;
        return std::cout ? 0 : 1;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-v") == 0)) {
        std::cout << "pager-admin-code " << PAGER_VERSION << '\n' << std::flush;
        return std::cout ? 0 : 1;
    }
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
