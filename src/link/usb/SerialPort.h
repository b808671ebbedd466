#pragma once

#include "core/EepromImage.h"

#include <chrono>
#include <span>
#include <string>
#include <vector>

namespace pager {

// Whether the user's groups let them use a device's group rights.
enum class GroupMembership {
    Unknown,
    Member,        // the group counts for this login
    NeedsNewLogin, // added to the group, but this login began before: it counts from the next login
    NotMember,
};

// A process that has a port open.
struct PortHolder {
    int pid = 0;
    std::string command; // its name, "" when unknown
};

// Why a serial port could not be opened.
struct PortOpenError {
    enum class Kind {
        None,
        NoPermission, // the user may not read and write the device
        Busy,         // another program holds it
        NotFound,     // the device is gone
        Other,
    };
    Kind kind = Kind::None;
    std::string group;  // NoPermission: the group that owns the device, when known
    GroupMembership membership = GroupMembership::Unknown; // NoPermission: the user in that group?
    std::string reason; // the system's words
    bool groupMayReadWrite = false; // NoPermission: the device's group bits give read and write
    std::vector<PortHolder> holders; // Busy: the processes that have the device, where the system tells
};

// The serial port the programming board sits on, as the link needs it. One
// port at a time; a port that fails (unplugged, vanished) stays failed until
// it is closed and opened again: every operation then reports failure.
class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Opens the port at `port` (a device path) with 9600 bit/s, 8 data bits,
    // no parity, 1 stop bit and nothing else set. False when it cannot be
    // opened; the port is then closed and lastOpenError() says why.
    virtual bool open(const std::string& port) = 0;
    // Why the last open failed; Kind::None after a successful one.
    virtual PortOpenError lastOpenError() const { return {}; }
    // True while the port is open and usable (the line-status test).
    virtual bool isOpen() const = 0;
    // Discards everything waiting in the receive and the send buffer.
    virtual bool discard() = 0;
    // Sends the bytes; false on failure.
    virtual bool write(std::span<const Byte> bytes) = 0;
    // Number of received bytes not yet read; negative on failure.
    virtual int bytesWaiting() = 0;
    // Takes up to into.size() received bytes at once; the count taken, negative on failure.
    virtual int read(std::span<Byte> into) = 0;
    // Takes one received byte (0 to 255); -1 when nothing is waiting or on failure.
    virtual int readByte() = 0;
    // Closes the port if it is open; false when the port had failed.
    virtual bool close() = 0;

    // Lets window events run until more bytes arrive, the port fails, or
    // `maxWait` has passed, whichever comes first. Never spins a core.
    virtual void waitForBytes(std::chrono::milliseconds maxWait) = 0;
};

} // namespace pager
