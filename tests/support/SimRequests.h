#pragma once

#include "board_sim/BoardSimulator.h"

#include <ostream>

namespace pager::testing {

// Requests as the simulated board records them.
inline SimRequest readOf(int address, int count) { return {SimRequest::Read, address, count}; }
inline SimRequest writeOf(int address, int count) { return {SimRequest::Write, address, count}; }

} // namespace pager::testing

namespace pager {
inline void PrintTo(const SimRequest& r, std::ostream* os)
{
    const char* kinds[] = {"query", "read", "write", "other"};
    *os << kinds[r.kind] << '(' << r.address << ", " << r.count << ')';
}
} // namespace pager
