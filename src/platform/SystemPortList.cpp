#include "platform/SystemPortList.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace pager {

std::vector<std::string> SystemPortList::ports()
{
    if (const char* list = std::getenv(kEnvironmentVariable))
        return existingPaths(list);

    std::vector<std::string> paths;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        paths.push_back(info.systemLocation().toStdString());
    std::sort(paths.begin(), paths.end(), naturalLess);
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

std::vector<std::string> SystemPortList::existingPaths(const std::string& pathList)
{
    std::vector<std::string> paths;
    std::istringstream stream(pathList);
    std::string path;
    while (std::getline(stream, path, ':')) {
        std::error_code error;
        if (!path.empty() && std::filesystem::exists(path, error))
            paths.push_back(path);
    }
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
