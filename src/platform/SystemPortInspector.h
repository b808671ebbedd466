#pragma once

#include "link/usb/PortCheck.h"
#include "platform/SystemPortList.h"

#include <optional>
#include <string>
#include <vector>

namespace pager {

// The machine's serial ports as the port check examines them: descriptions
// and USB identifiers from Qt's port information, open files from /proc.
class SystemPortInspector final : public PortInspector {
public:
    bool exists(const std::string& path) override;
    PortIdentity identify(const std::string& path) override;
    std::vector<PortHolder> holders(const std::string& path, bool& everyProcessSeen) override;

    // The ports the board search goes through, in its order. With a list of
    // ports given to `list`: every path it names, also those that are gone
    // (the search skips them; the check says they vanished). Otherwise the
    // machine's ports.
    static std::vector<std::string> portsToCheck(SystemPortList& list);
};

} // namespace pager
