#include "app/ProgramEnvironment.h"

#include <cstdlib>
#include <cstring>

namespace pager {

namespace {

std::optional<std::string> variable(const char* name)
{
    if (const char* value = std::getenv(name))
        return std::string(value);
    return std::nullopt;
}

} // namespace

ProgramEnvironment readProgramEnvironment()
{
    ProgramEnvironment environment;
    environment.ports = variable(kPortsVariable);
    environment.simulatedBus = variable(kSimulatedBusVariable);
    environment.lockFolder = variable(kLockFolderVariable);
    if (environment.lockFolder && environment.lockFolder->empty())
        environment.lockFolder.reset();
    const auto firstPaint = variable(kFirstPaintVariable);
    environment.reportFirstPaint = firstPaint && !firstPaint->empty() && *firstPaint != "0";
    return environment;
}

} // namespace pager
