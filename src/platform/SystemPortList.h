#pragma once

#include "link/usb/PortList.h"

#include <optional>
#include <string>
#include <vector>

namespace pager {

// A serial port as the machine describes it: its device path, and whether it
// sits on USB (it has a USB vendor id), as the programming board does.
struct SerialPortDescription {
    std::string path;
    bool usb = false;
};

// The machine's serial ports. With a list of ports given (device paths
// separated by ":", the programs' PAGER_PROGRAMMER_PORTS), exactly those of
// its paths that exist, in that order; a path that has disappeared is a port
// that was unplugged. Otherwise the ports Qt finds in search order (see
// searchOrder). Tests always give a list, so that they never touch the
// machine's own ports.
class SystemPortList final : public PortList {
public:
    // `listed`: the ports to search; none: the machine's.
    explicit SystemPortList(std::optional<std::string> listed) : m_listed(std::move(listed)) {}

    std::vector<std::string> ports() override;

    // The list given, if any.
    const std::optional<std::string>& listed() const { return m_listed; }
    void setListed(std::optional<std::string> listed) { m_listed = std::move(listed); }

    // The paths of a list of ports that exist, in order.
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

private:
    std::optional<std::string> m_listed;
};

} // namespace pager
