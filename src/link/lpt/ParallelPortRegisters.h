#pragma once

#include "core/EepromImage.h"

#include <stdexcept>
#include <string>

namespace pager {

// Whether a parallel port can be used at a base address, and if not, why
// (no such port, no permission, claimed by another driver...).
struct PortAvailability {
    bool available = false;
    std::string reason; // empty when available

    static PortAvailability yes() { return {true, {}}; }
    static PortAvailability no(std::string why) { return {false, std::move(why)}; }
};

// A port that was usable stopped answering register accesses, or a register
// of a port that cannot be used was accessed.
class ParallelPortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The registers of the PC parallel ports, addressed as on the PC: the data
// register at the port's base address (888, 632 or 956) and the status
// register at base + 1. Accesses to a port that cannot be used throw
// ParallelPortError.
class ParallelPortRegisters {
public:
    virtual ~ParallelPortRegisters() = default;

    // Makes the port at `base` ready for use if it can be; says why not otherwise.
    virtual PortAvailability available(int base) = 0;

    virtual void writeData(int base, Byte value) = 0;
    virtual Byte readData(int base) = 0;
    // `statusAddress` is the base address + 1.
    virtual Byte readStatus(int statusAddress) = 0;
};

} // namespace pager
