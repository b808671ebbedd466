#pragma once

#include "board_sim/BoardSimulator.h"

#include <optional>
#include <string>
#include <vector>

namespace pager {

// Reads a pager memory for the simulated board: a raw 256-byte image, or a
// 258-byte table file whose first 256 bytes are the image. On failure returns
// nothing and puts a message for the user into `error`.
std::optional<EepromImage::Bytes> LoadSimImage(const std::string& path, std::string& error);

// The command line of pager-board-sim.
struct SimArguments {
    BoardSimSettings settings;
    bool help = false;
    bool version = false;
};

// Parses the arguments (without the program name). On failure returns nothing
// and puts a message for the user into `error`.
std::optional<SimArguments> ParseSimArguments(const std::vector<std::string>& args, std::string& error);

// The usage text of --help.
std::string SimUsage();

} // namespace pager
