#pragma once

#include "link/usb/PortCheck.h"
#include "link/usb/PortList.h"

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

    // The ports the board search goes through, in its order. With
    // PAGER_PROGRAMMER_PORTS set: every path it names, also those that are
    // gone (the search skips them; the check says they vanished), and
    // `variable` holds its value. Otherwise the ports of `list`.
    static std::vector<std::string> portsToCheck(PortList& list, std::optional<std::string>& variable);
};

} // namespace pager
