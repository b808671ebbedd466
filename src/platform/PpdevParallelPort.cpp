#include "platform/PpdevParallelPort.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace pager {

namespace {

namespace fs = std::filesystem;

std::string addressText(int base)
{
    std::ostringstream text;
    text << base << " (0x" << std::hex << base << ')';
    return text.str();
}

// base-addr holds the port's base address and its second register block,
// both in decimal and separated by a tab: "888\t1912\n".
std::optional<int> baseAddressIn(const fs::path& file)
{
    std::ifstream in(file);
    long value = 0;
    if (!(in >> value) || value < 0 || value > 0xFFFF)
        return std::nullopt;
    return static_cast<int>(value);
}

std::string explainOpenFailure(const fs::path& device, int error)
{
    if (error == ENOENT || error == ENXIO || error == ENODEV)
        return device.string() + " does not exist: load the ppdev module (sudo modprobe ppdev)";
    if (error == EACCES || error == EPERM)
        return "no permission to open " + device.string()
               + ": join the lp group (sudo usermod -aG lp $USER) and log in again";
    return device.string() + " cannot be opened: " + std::strerror(error);
}

} // namespace

PpdevParallelPort::PpdevParallelPort(PpdevFolders folders) : m_folders(std::move(folders)) {}

PpdevParallelPort::~PpdevParallelPort()
{
    for (const auto& [base, fd] : m_claimed) {
        ::ioctl(fd, PPRELEASE);
        ::close(fd);
    }
}

PortAvailability PpdevParallelPort::available(int base)
{
    if (m_claimed.contains(base))
        return PortAvailability::yes();
    std::string reason;
    const int fd = claim(base, reason);
    if (fd < 0)
        return PortAvailability::no(reason);
    m_claimed.emplace(base, fd);
    return PortAvailability::yes();
}

int PpdevParallelPort::claimed(int base)
{
    const auto known = m_claimed.find(base);
    if (known != m_claimed.end())
        return known->second;
    const PortAvailability availability = available(base);
    if (!availability.available)
        throw ParallelPortError(availability.reason);
    return m_claimed.at(base);
}

int PpdevParallelPort::claim(int base, std::string& reason) const
{
    const fs::path device = deviceFor(base, reason);
    if (device.empty())
        return -1;
    const int fd = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        reason = explainOpenFailure(device, errno);
        return -1;
    }
    if (::ioctl(fd, PPCLAIM) != 0) {
        const int error = errno;
        ::close(fd);
        reason = device.string() + " cannot be claimed (another driver may hold the port): " + std::strerror(error);
        return -1;
    }
    return fd;
}

fs::path PpdevParallelPort::deviceFor(int base, std::string& reason) const
{
    std::error_code error;
    if (!fs::is_directory(m_folders.portInfo, error)) {
        reason = "the system lists no parallel ports (" + m_folders.portInfo.string()
                 + " is missing: is the parport_pc module loaded?)";
        return {};
    }
    std::vector<fs::path> ports;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folders.portInfo, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("parport") && name.size() > 7)
            ports.push_back(entry.path());
    }
    std::ranges::sort(ports);
    for (const fs::path& port : ports) {
        if (baseAddressIn(port / "base-addr") == base)
            return m_folders.devices / port.filename();
    }
    reason = "no parallel port at address " + addressText(base);
    return {};
}

void PpdevParallelPort::control(int fd, unsigned long request, Byte* value, const char* what)
{
    if (::ioctl(fd, request, value) != 0)
        throw ParallelPortError(std::string("the parallel port did not ") + what + ": " + std::strerror(errno));
}

void PpdevParallelPort::writeData(int base, Byte value)
{
    control(claimed(base), PPWDATA, &value, "take the data register");
}

Byte PpdevParallelPort::readData(int base)
{
    Byte value = 0;
    control(claimed(base), PPRDATA, &value, "give the data register");
    return value;
}

Byte PpdevParallelPort::readStatus(int statusAddress)
{
    Byte value = 0;
    control(claimed(statusAddress - 1), PPRSTATUS, &value, "give the status register");
    return value;
}

} // namespace pager
