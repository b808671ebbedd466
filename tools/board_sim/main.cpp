// pager-board-sim: a simulated USB programming board behind a pseudo-terminal.
#include "board_sim/BoardSimulator.h"
#include "board_sim/SimArguments.h"

#include <csignal>
#include <ctime>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    std::string error;
    const auto arguments = pager::ParseSimArguments(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!arguments) {
        std::cerr << "pager-board-sim: " << error << '\n';
        return 2;
    }
    if (arguments->help) {
        std::cout << pager::SimUsage();
        return 0;
    }
    if (arguments->version) {
        std::cout << "pager-board-sim " << PAGER_VERSION << '\n';
        return 0;
    }

    // SIGINT and SIGTERM are taken by sigtimedwait below, in this thread only.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    pager::BoardSimulator board(arguments->settings);
    try {
        board.start();
    } catch (const std::exception& e) {
        std::cerr << "pager-board-sim: " << e.what() << '\n';
        return 1;
    }
    std::cout << board.linkPath() << std::endl;
    std::cerr << "pager-board-sim: board on " << board.devicePath() << ", linked at " << board.linkPath() << '\n';

    const timespec tick{0, 100'000'000};
    while (!board.unplugged()) {
        if (sigtimedwait(&endSignals, nullptr, &tick) > 0)
            break;
    }
    const bool droppedOff = board.unplugged();
    board.stop();
    if (droppedOff)
        std::cerr << "pager-board-sim: dropped off the bus after " << board.framesReceived() << " frames\n";
    return 0;
}
