#pragma once

#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pager::ctl {

enum class Command { Ports, Read, Write, Verify, Show, Diff, Set, History };

// Which capcodes a write series raises.
enum class Series { None, First, Second, Both };

// pagerctl's command line.
struct CtlOptions {
    Command command = Command::Ports;
    std::optional<std::string> port; // --port: the board is on this port, no search
    bool quiet = false;
    bool yes = false;                // answer questions OK/Yes
    std::optional<std::string> journal; // --journal: the pager history's file

    std::string output;              // read -o
    bool raw = false;                // read --raw
    std::optional<std::string> serial;
    bool force = false;              // write --force: write a pager that names another model
    bool noBackup = false;           // write --no-backup: no read of the whole pager before writing
    Series series = Series::None;
    std::optional<int> count;
    bool noWait = false;             // write --no-wait: a series goes on without Enter (needs --count or --list)
    std::optional<std::string> list; // write --list, history --list: a production list (CSV)
    bool restart = false;            // write --restart: a list series from its first row again
    bool json = false;               // --json: show, diff, verify, ports
    bool exact = false;              // verify --exact: compare with the file as it stands
    std::vector<std::string> files;  // the command's files (diff: "-" is the pager)
    std::vector<std::string> assignments; // set NAME=VALUE...

    // history: the listing (--serial above, --limit, --json, --csv), or with
    // `historyGet` one record's image (--image, --raw and -o above).
    std::optional<int> limit;
    bool csv = false;
    bool historyGet = false;
    std::int64_t historyId = 0;
    std::string image;
};

// The command line read: options to run, or a text to print and end with
// success (--help, --version), or a usage error.
struct ParsedCommandLine {
    std::optional<CtlOptions> options;
    std::optional<std::string> text;
    std::string error;
};

// The program's arguments as the system gives them, each byte one character
// (Latin-1), so that a file name that is not UTF-8 reaches the file system
// unchanged.
QStringList argumentsOf(int argc, const char* const* argv);

// Parses the arguments (the program name first, as argumentsOf gives them).
ParsedCommandLine parseCommandLine(const QStringList& arguments);

} // namespace pager::ctl
