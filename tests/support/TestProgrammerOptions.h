#pragma once

#include "app/Programmer.h"

#include <string>
#include <utility>

namespace pager::testing {

// The options of a program under test: it searches exactly `ports` (device
// paths separated by ':'; empty: none at all), never the machine's own
// serial ports.
inline ProgrammerOptions testProgrammerOptions(std::string ports = {})
{
    ProgrammerOptions options;
    options.link.ports = std::move(ports);
    return options;
}

} // namespace pager::testing
