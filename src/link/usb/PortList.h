#pragma once

#include <string>
#include <vector>

namespace pager {

// The system's serial ports, read fresh at every call, in a stable order:
// the order in which the board is searched for, the likeliest port first.
// Each entry is a port name: on Linux a device path such as /dev/ttyUSB0.
// An empty list when there are no ports or the list cannot be read.
class PortList {
public:
    virtual ~PortList() = default;
    virtual std::vector<std::string> ports() = 0;
};

} // namespace pager
