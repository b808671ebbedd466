#pragma once

#include <optional>
#include <string>

namespace pager {

// The environment variables the programs take, read once by each program's
// main() and handed down as options; nothing below app/ reads the environment.
struct ProgramEnvironment {
    // PAGER_PROGRAMMER_PORTS: the serial ports to search instead of the
    // machine's, device paths separated by ':'.
    std::optional<std::string> ports;
    // PAGER_PROGRAMMER_LPT_SIM: the parallel-port demo's starting image,
    // "default" (or unset) for the built-in one, or a table file or raw
    // 256-byte image. Only the demo build reads it.
    std::optional<std::string> simulatedBus;
    // PAGER_PROGRAMMER_REPORT_FIRST_PAINT set and not "0": print when the
    // first window has been painted (the start-up benchmark).
    bool reportFirstPaint = false;
    // PAGER_PROGRAMMER_LOCK_DIR: the folder of the serial devices' lock files
    // instead of the system's lock folder (every program sharing a device
    // must use the same one).
    std::optional<std::string> lockFolder;
};

inline constexpr char kPortsVariable[] = "PAGER_PROGRAMMER_PORTS";
inline constexpr char kSimulatedBusVariable[] = "PAGER_PROGRAMMER_LPT_SIM";
inline constexpr char kFirstPaintVariable[] = "PAGER_PROGRAMMER_REPORT_FIRST_PAINT";
inline constexpr char kLockFolderVariable[] = "PAGER_PROGRAMMER_LOCK_DIR";

ProgramEnvironment readProgramEnvironment();

} // namespace pager
