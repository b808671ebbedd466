#pragma once

#include "link/usb/PortList.h"

#include <string>
#include <vector>

namespace pager {

// A serial port as the machine describes it: its device path, and whether it
// sits on USB (it has a USB vendor id), as the programming board does.
struct SerialPortDescription {
    std::string path;
    bool usb = false;
};

// The machine's serial ports. When PAGER_PROGRAMMER_PORTS is set (device paths
// separated by ":"), exactly those of its paths that exist, in that order; a
// path that has disappeared is a port that was unplugged. Otherwise the ports
// Qt finds in search order (see searchOrder).
class SystemPortList final : public PortList {
public:
    static constexpr const char* kEnvironmentVariable = "PAGER_PROGRAMMER_PORTS";

    std::vector<std::string> ports() override;

    // The paths of a PAGER_PROGRAMMER_PORTS value that exist, in order.
    static std::vector<std::string> existingPaths(const std::string& pathList);
    // Every path of a ':'-separated list, in order, whether it exists or not.
    static std::vector<std::string> listedPaths(const std::string& pathList);

    // The order in which the board is searched for: USB serial ports first,
    // then the machine's built-in ones, each group by device path in natural
    // order (ttyS2 before ttyS10). A PC's built-in ports never answer and cost
    // half a second each, so the board is found first. A path listed twice
    // counts once.
    static std::vector<std::string> searchOrder(std::vector<SerialPortDescription> ports);

    // True when `a` comes before `b` in natural order (digit runs compared as numbers).
    static bool naturalLess(const std::string& a, const std::string& b);
};

} // namespace pager
