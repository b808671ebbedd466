#pragma once

#include "link/usb/BoardExchanges.h"
#include "link/usb/SerialPort.h"

#include <optional>
#include <string>
#include <vector>

namespace pager {

// What a port probe found: whether the port opened (and why not), and
// whether a board answered the board query on it.
struct PortProbe {
    bool opened = false;
    bool answered = false;
    PortOpenError openError; // when not opened
};

// One port of a board search: opens it afresh, discards both buffers, asks
// whether a board is there and closes it again. Whatever goes wrong only
// means "no board here".
PortProbe probeBoardPort(BoardExchanges& exchanges, const std::string& port);

// The processes holding a port in the user's words: "process 4321 (pagerctl),
// process 77"; "" for none.
std::string holderList(const std::vector<PortHolder>& holders);

// What the system says about a port besides its path.
struct PortIdentity {
    std::string description;  // "FT232R USB UART"; "" when none
    std::string manufacturer;
    std::optional<int> vendorId;  // USB vendor and product, when it is a USB device
    std::optional<int> productId;
};

// The machine as the port check examines it.
class PortInspector {
public:
    virtual ~PortInspector() = default;
    // True while a device node (or a link to one) is at `path`.
    virtual bool exists(const std::string& path) = 0;
    virtual PortIdentity identify(const std::string& path) = 0;
    // The processes that have the device open; `everyProcessSeen` false when
    // some could not be examined.
    virtual std::vector<PortHolder> holders(const std::string& path, bool& everyProcessSeen) = 0;
};

enum class PortState {
    BoardAnswers, // the programming board answered the board query
    NoBoard,      // the port opens, but nothing answers as a board
    NoPermission, // the user may not open it
    Busy,         // another program holds it
    Vanished,     // listed, but the device node is gone
    CannotOpen,   // any other failure to open
};

struct PortFinding {
    std::string path;
    PortIdentity identity;
    PortState state = PortState::NoBoard;
    PortOpenError openError;          // NoPermission, Busy, CannotOpen: what the open said
    std::vector<PortHolder> holders;  // Busy
    bool everyProcessSeen = true;     // Busy: whether every process could be examined
};

struct PortCheckReport {
    // Where the list came from: "" for the system's serial ports, otherwise
    // the value of PAGER_PROGRAMMER_PORTS.
    std::optional<std::string> portsVariable;
    std::vector<PortFinding> ports;
};

// Examines every port of `paths`, in order, the way the board search would
// meet it: a vanished node is not opened; a port that opens is asked for the
// board and closed again.
PortCheckReport checkPorts(const std::vector<std::string>& paths, BoardExchanges& exchanges,
                           PortInspector& inspector);

// The report as the user reads it: per port its path, description and USB
// vendor/product, then what was found and, for a refused port, what to do.
std::string formatPortCheck(const PortCheckReport& report);

// What to do about ports the user may not open, for the port check: join
// the device's group only when its bits give the group read and write and the
// group is one that grants no more than devices like this one; otherwise have
// the udev rule that comes with the program installed.
std::string noPermissionAdvice(const std::vector<std::string>& ports, const PortOpenError& refusal);

// True for a group that may be recommended to a user for a serial device: one
// with a name that is not one of the groups that give root's powers or read
// other users' data (root, sudo, adm, disk, shadow, wheel and the like).
bool groupGrantsOnlyDevices(const std::string& group);

// The one line the start-up warning adds for ports refused for permission:
// where the advice is (`portCheckPlace`, "Help > Check Ports" in the window).
std::string noPermissionPointer(const std::vector<std::string>& ports, const std::string& portCheckPlace);

} // namespace pager
