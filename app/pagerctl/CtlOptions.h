#pragma once

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace pager::ctl {

enum class Command { Ports, Read, Write, Verify, Show, Diff, Set };

// Which capcodes a write series raises.
enum class Series { None, First, Second, Both };

// pagerctl's command line.
struct CtlOptions {
    Command command = Command::Ports;
    std::optional<std::string> port; // --port: the board is on this port, no search
    bool quiet = false;
    bool yes = false;                // answer questions OK/Yes

    std::string output;              // read -o
    bool raw = false;                // read --raw
    std::optional<std::string> serial;
    Series series = Series::None;
    std::optional<int> count;
    bool json = false;               // show --json
    bool exact = false;              // verify --exact: compare with the file as it stands
    std::vector<std::string> files;  // the command's files (diff: "-" is the pager)
    std::vector<std::string> assignments; // set NAME=VALUE...
};

// The command line read: options to run, or a text to print and end with
// success (--help, --version), or a usage error.
struct ParsedCommandLine {
    std::optional<CtlOptions> options;
    std::optional<std::string> text;
    std::string error;
};

// Parses the arguments (the program name first, as QCoreApplication gives them).
ParsedCommandLine parseCommandLine(const QStringList& arguments);

} // namespace pager::ctl
