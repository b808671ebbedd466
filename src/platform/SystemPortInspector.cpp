#include "platform/SystemPortInspector.h"

#include "platform/DeviceAccess.h"

#include <QSerialPortInfo>

#include <filesystem>
#include <system_error>

namespace pager {

namespace {

// The same device: equal paths, or paths that lead to the same file.
bool sameDevice(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

} // namespace

bool SystemPortInspector::exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error) && !error;
}

PortIdentity SystemPortInspector::identify(const std::string& path)
{
    PortIdentity identity;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        if (!sameDevice(info.systemLocation().toStdString(), path))
            continue;
        identity.description = info.description().toStdString();
        identity.manufacturer = info.manufacturer().toStdString();
        if (info.hasVendorIdentifier() && info.hasProductIdentifier()) {
            identity.vendorId = info.vendorIdentifier();
            identity.productId = info.productIdentifier();
        }
        break;
    }
    return identity;
}

std::vector<PortHolder> SystemPortInspector::holders(const std::string& path, bool& everyProcessSeen)
{
    return processesHolding(path, everyProcessSeen);
}

std::vector<std::string> SystemPortInspector::portsToCheck(SystemPortList& list)
{
    if (!list.listed())
        return list.ports();
    return SystemPortList::listedPaths(*list.listed());
}

} // namespace pager
