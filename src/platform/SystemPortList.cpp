#include "platform/SystemPortList.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace pager {

std::vector<std::string> SystemPortList::ports()
{
    if (m_listed)
        return existingPaths(*m_listed);

    std::vector<SerialPortDescription> found;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        found.push_back({info.systemLocation().toStdString(), info.hasVendorIdentifier()});
    return searchOrder(std::move(found));
}

std::vector<std::string> SystemPortList::searchOrder(std::vector<SerialPortDescription> ports)
{
    using Port = SerialPortDescription;
    // Stable, so that of a path listed twice the first description is kept.
    std::stable_sort(ports.begin(), ports.end(), [](const Port& a, const Port& b) { return naturalLess(a.path, b.path); });
    const auto samePath = [](const Port& a, const Port& b) { return a.path == b.path; };
    ports.erase(std::unique(ports.begin(), ports.end(), samePath), ports.end());
    std::stable_partition(ports.begin(), ports.end(), [](const Port& port) { return port.usb; });

    std::vector<std::string> paths;
    paths.reserve(ports.size());
    for (SerialPortDescription& port : ports)
        paths.push_back(std::move(port.path));
    return paths;
}

std::vector<std::string> SystemPortList::existingPaths(const std::string& pathList)
{
    std::vector<std::string> paths = listedPaths(pathList);
    std::erase_if(paths, [](const std::string& path) {
        std::error_code error;
        return !std::filesystem::exists(path, error);
    });
    return paths;
}

std::vector<std::string> SystemPortList::listedPaths(const std::string& pathList)
{
    std::vector<std::string> paths;
    std::istringstream stream(pathList);
    std::string path;
    while (std::getline(stream, path, ':'))
        if (!path.empty())
            paths.push_back(path);
    return paths;
}

bool SystemPortList::naturalLess(const std::string& a, const std::string& b)
{
    auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t iEnd = i;
            std::size_t jEnd = j;
            while (iEnd < a.size() && isDigit(a[iEnd]))
                ++iEnd;
            while (jEnd < b.size() && isDigit(b[jEnd]))
                ++jEnd;
            // Compare the numbers without leading zeros: the longer is larger.
            std::size_t iStart = i;
            std::size_t jStart = j;
            while (iStart + 1 < iEnd && a[iStart] == '0')
                ++iStart;
            while (jStart + 1 < jEnd && b[jStart] == '0')
                ++jStart;
            const std::string_view x(a.data() + iStart, iEnd - iStart);
            const std::string_view y(b.data() + jStart, jEnd - jStart);
            if (x.size() != y.size())
                return x.size() < y.size();
            if (x != y)
                return x < y;
            i = iEnd;
            j = jEnd;
        } else {
            if (a[i] != b[j])
                return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    return a < b;
}

} // namespace pager
