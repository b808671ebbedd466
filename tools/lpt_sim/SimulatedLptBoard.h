#pragma once

#include "link/lpt/LptLines.h"
#include "link/lpt/ParallelPortRegisters.h"
#include "lpt_sim/BusEeprom.h"

#include <map>
#include <string>
#include <vector>

namespace pager {

// The parallel-port programming board with a pager on it, as the program
// meets it at the port's registers: a bus EEPROM behind the board's inverted
// lines on the port at one base address. Other base addresses have no port,
// unless added as empty ports (a port with nothing plugged in, whose inputs
// all read high).
class SimulatedLptBoard final : public ParallelPortRegisters {
public:
    SimulatedLptBoard(int base, const BusEeprom::Memory& memory, const Clock& clock, BusEepromTiming timing = {});

    void addEmptyPort(int base);

    PortAvailability available(int base) override;
    void writeData(int base, Byte value) override;
    Byte readData(int base) override;
    Byte readStatus(int statusAddress) override;

    int base() const { return m_base; }
    BusEeprom& eeprom() { return m_eeprom; }
    const BusEeprom& eeprom() const { return m_eeprom; }

    // Every violation of the board's register use or the memory's protocol.
    std::vector<std::string> violations() const;
    // The base addresses asked about, in order.
    const std::vector<int>& portsAsked() const { return m_portsAsked; }
    // Data-register values written to the board's port, in order.
    const std::vector<Byte>& dataWrites() const { return m_dataWrites; }
    // Both lines released by the program.
    bool linesReleased() const { return m_eeprom.masterReleasedBoth(); }

private:
    Byte& latchAt(int base);

    int m_base;
    BusEeprom m_eeprom;
    Byte m_latch = kLinesReleased;
    std::map<int, Byte> m_emptyPorts; // base -> data latch
    std::vector<int> m_portsAsked;
    std::vector<Byte> m_dataWrites;
    std::vector<std::string> m_registerViolations;
};

} // namespace pager
