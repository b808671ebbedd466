#pragma once

#include "link/usb/PortList.h"

namespace pager {

// The machine's serial ports. When PAGER_PROGRAMMER_PORTS is set (device paths
// separated by ":"), exactly those of its paths that exist, in that order; a
// path that has disappeared is a port that was unplugged. Otherwise the ports
// Qt finds, by device path in natural order (ttyS2 before ttyS10, ttyS* before ttyUSB*).
class SystemPortList final : public PortList {
public:
    static constexpr const char* kEnvironmentVariable = "PAGER_PROGRAMMER_PORTS";

    std::vector<std::string> ports() override;

    // The paths of a PAGER_PROGRAMMER_PORTS value that exist, in order.
    static std::vector<std::string> existingPaths(const std::string& pathList);
    // True when `a` comes before `b` in natural order (digit runs compared as numbers).
    static bool naturalLess(const std::string& a, const std::string& b);
};

} // namespace pager
